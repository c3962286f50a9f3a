// CPrimitive's part in masking: the render-layer selection, the mask-object
// switch, the stencil reference and mask, and the stencil set-up around one
// draw in the stencil masking modes (2 "Orvia 6" and 3 "Orvia 8").

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"

#include <atomic>

namespace {

// The depth-write flag of the mask set up last, shared by every mask.
std::atomic<int> g_savedMaskDepthWrite{-1};

// Masking mode 2 on an output without its eighth stencil layer: seven layers.
bool IsSevenLayerCase(const CSceneGraph* scene)
{
    if (!scene || scene->GetMaskingMode() != 2) {
        return false;
    }
    const orvia::ISceneOutput* output = scene->GetFrameBuffer();
    return output && !output->HasEighthStencilLayer();
}

} // namespace

// The lowest selected render layer (0 none); in masking mode 2 a layer
// above the output's last stencil layer gives -1.
int32_t CPrimitive::GetRenderTarget() const
{
    const uint32_t bits = GetRenderLayerBits() & 0xFFu;
    int32_t index = 0;
    while (bits != 0 && (bits & (1u << index)) == 0) {
        ++index;
    }
    const CSceneGraph* scene = GetSceneGraph();
    if (scene && scene->GetMaskingMode() == 2) {
        const orvia::ISceneOutput* output = scene->GetFrameBuffer();
        const int32_t last = output && output->HasEighthStencilLayer() ? 5 : 6;
        return index > last ? -1 : index;
    }
    return index;
}

// Selects layer 1..5 (1..6 in masking mode 2) alone, or none for 0 or
// for the layer already selected; false for layers out of range.
bool CPrimitive::SetRenderTarget(int32_t layer)
{
    const CSceneGraph* scene = GetSceneGraph();
    const int32_t last = scene && scene->GetMaskingMode() == 2 ? 6 : 5;
    if (layer < 0 || layer > last) {
        return false;
    }
    const uint8_t bits = layer > 0 ? static_cast<uint8_t>(1u << layer) : 0;
    // Choosing the present layer again clears the selection.
    SetRenderLayerBits(bits != 0 && bits != GetRenderLayerBits() ? bits : 0);
    return true;
}

// Sets the mask-object flag. Below masking mode 4 depth testing is the
// opposite; in mode 4 clearing it also clears the luma-source and
// show-source-ghost flags and the mask-inverted flag.
void CPrimitive::SetMaskObject(bool mask)
{
    d->m_maskObject = mask;
    const CSceneGraph* scene = GetSceneGraph();
    const int32_t mode = scene ? scene->GetMaskingMode() : 4;
    if (mode < 4) {
        d->m_depthTest = !mask;
    } else if (!mask) {
        if (GetFlags() != 0) {
            d->m_flags &= ~0x18u;
        }
        SetMaskInverted(false);
    }
}

void CPrimitive::SetLumaSource(bool on)
{
    if (d->m_flags != 0)
        d->m_flags = on ? (d->m_flags | kMaskWordLuma) : (d->m_flags & ~kMaskWordLuma);
}

void CPrimitive::SetShowSourceGhost(bool on)
{
    if (d->m_flags != 0)
        d->m_flags = on ? (d->m_flags | kMaskWordGhost) : (d->m_flags & ~kMaskWordGhost);
}

// Layer-group bit (6, or 7 with seven layers; none for a second mask)
// OR (1 << 5, or 1 << 6) divided by the render-layer bits.
int32_t CPrimitive::GetStencilRef() const
{
    const bool seven = IsSevenLayerCase(GetSceneGraph());
    const uint32_t n = seven ? 6 : 5;
    const uint32_t g = seven ? 7 : 6;
    const uint32_t group = IsMaskObject() && IsSecondMask() ? 0 : (1u << g);
    const uint32_t bits = GetRenderLayerBits();
    const uint32_t layer = bits != 0 ? (1u << n) / bits : (1u << n);
    return static_cast<int32_t>(group | layer);
}

// The reference OR the high comparison bits (0xE0, or 0xC0 with seven layers).
uint32_t CPrimitive::GetStencilMask() const
{
    const uint32_t high = IsSevenLayerCase(GetSceneGraph()) ? 0xC0u : 0xE0u;
    return static_cast<uint32_t>(GetStencilRef()) | high;
}

// The stencil test around one draw in the stencil masking modes
// (nothing in mode 1 or while the scene has no masks): a masked
// primitive tests against its reference; a mask writes it on its first
// draw of a frame and only tests on its second (PrimitiveMasks.cpp).
bool CPrimitive::SetupMaskStencil(bool begin)
{
    CSceneGraph* scene = GetSceneGraph();
    if (!scene || scene->GetMaskSet().empty() || scene->GetMaskingMode() == 1) {
        return false;
    }
    CGL* gl = GL(ContextTypeCurrent);
    const auto ref = GetStencilRef();
    const uint32_t mask = GetStencilMask();
    const bool fastOrder = scene->IsFastOrder();
    const orvia::ISceneOutput* output = scene->GetFrameBuffer();
    const bool eighthLayer = output && output->HasEighthStencilLayer();
    const bool layered = GetRenderLayerBits() != 0;
    if (!IsMaskObject()) {
        if (!begin) {
            gl->PopAttrib();
            return true;
        }
        gl->PushAttrib(GL_STENCIL_BUFFER_BIT);
        gl->StencilFunc(layered && IsMaskInverted() ? GL_EQUAL : GL_GREATER, ref, mask);
        if (!fastOrder) {
            const bool writeMask7F = scene->GetMaskingMode() == 2 && !eighthLayer;
            gl->StencilMask(writeMask7F ? 0xFFFFFF7Fu : 0xFFFFFF3Fu);
        }
        gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        return true;
    }
    int expected = -1;
    g_savedMaskDepthWrite.compare_exchange_strong(expected, d->m_depthWrite ? 1 : 0);
    if (!begin) {
        d->m_depthWrite = g_savedMaskDepthWrite.load() != 0;
        if (!fastOrder && layered) {
            d->m_maskPass = d->m_maskPass == 0 ? 1 : 0;
        }
        gl->PopAttrib();
        return true;
    }
    g_savedMaskDepthWrite.store(d->m_depthWrite ? 1 : 0);
    gl->PushAttrib(GL_STENCIL_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto testOnly = [&] {
        if (!eighthLayer) {
            gl->Disable(GL_STENCIL_TEST, nullptr);
        } else {
            gl->StencilFunc(GL_GEQUAL, ref, mask);
            gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    };
    if (fastOrder) {
        gl->StencilFunc(GL_GREATER, ref, mask);
        gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else if (layered && d->m_maskPass == 0) {
        gl->StencilFunc(GL_GREATER, ref, mask);
        gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        d->m_depthWrite = false;
    } else if (layered) {
        testOnly();
        gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else {
        testOnly();
        gl->BlendFuncSeparate(GL_ZERO, GL_ZERO, GL_ONE, GL_ZERO);
    }
    return true;
}
