// CSceneGraph's masks within a pass. In the stencil masking modes (2 and 3)
// the masks of a render target are drawn just before the first node they
// cut; in masking mode 4 the masks of the whole frame are drawn first into
// the output's mask target, where each masked primitive later finds the key
// of its layers (PrimitiveMaskTarget.cpp).

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/CaughtException.h"
#include "scene/node/Node.h"
#include "scene/ports/MaskResources.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cmath>

namespace {

constexpr int32_t kLayerCount = 8;
// Render options: bit 4 draws masks without alpha test, bit 8 draws no
// stencil masks.
constexpr uint32_t kMaskNoAlphaTest = 0x4;
constexpr uint32_t kNoStencilMasks = 0x8;

// The absolute frame at which a node's active transformation shows `frame`.
bool ResolvedFrame(const CNode& node, int32_t frame, int32_t* resolved)
{
    const CTransformation* t = node.GetActiveTransformation();
    if (!t) {
        return false;
    }
    *resolved = t->GetStart() + t->ResolveFrame(frame);
    return true;
}

bool HasTextureSource(int32_t typeId)
{
    return typeId == orvia::ptype::Image2D || typeId == orvia::ptype::Flipbook || typeId == orvia::ptype::Media;
}

// 1 for each layer of the group of four the primitive is not on, 0 for each it is on.
void LayerKey(uint32_t bits, int32_t firstLayer, int32_t key[4])
{
    for (int32_t i = 0; i < 4; ++i) {
        key[i] = (bits & (1u << (firstLayer - 1 + i))) != 0 ? 0 : 1;
    }
}

} // namespace

void CSceneGraph::Data::RenderMaskLayerKeys(CNode* node, int32_t frame, int32_t field, int32_t maskingMode)
{
    const int32_t mode = m_maskingMode.load();
    if (mode < 4) {
        if (maskingMode <= mode) {
            DrawMasksFor(node, frame, field);
        }
        return;
    }
    if (mode != maskingMode || (m_renderOptions & kShowAll) != 0 || m_maskSet.empty()) {
        return;
    }
    orvia::ISceneOutput* output = q.GetFrameBuffer();
    orvia::IMaskResources* resources = output ? output->GetMaskResources() : nullptr;
    orvia::IOutputTarget* target = resources ? resources->GetMaskTarget() : nullptr;
    if (!target) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    target->Bind();
    target->DrawInto(0x1u | 0x2u);
    gl->ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Every channel keeps the smallest value any mask drew into it.
    gl->BlendEquation(GL_MIN);

    orvia::IOutputProgram* plain = resources->GetProgram("MaskSource");
    orvia::IOutputProgram* luma = resources->GetProgram("MaskSourceLuma");
    orvia::IOutputProgram* program = nullptr;
    bool inverts[kLayerCount] = {};
    for (const auto& [layer, maskNode] : m_maskSet) {
        CPrimitive* primitive = maskNode ? maskNode->GetPrimitive() : nullptr;
        if (!primitive) {
            continue;
        }
        // The luma-source flag picks the program that keys on brightness.
        orvia::IOutputProgram* wanted = (primitive->GetFlags() & 0x08u) != 0 ? luma : plain;
        if (wanted != program) {
            if (program) {
                program->Stop();
            }
            program = wanted && wanted->Use() ? wanted : nullptr;
        }
        primitive->ResetMaskPass();
        const uint32_t bits = primitive->GetRenderLayerBits();
        if (bits != 0 && program) {
            program->SetUniform("hasTexture", HasTextureSource(primitive->GetTypeId()) ? 1 : 0);
            int32_t key[4];
            LayerKey(bits, 1, key);
            program->SetUniform4("layer_1to4_key", key);
            LayerKey(bits, 5, key);
            program->SetUniform4("layer_5to8_key", key);
        }
        for (int32_t n = 1; n <= kLayerCount; ++n) {
            if ((bits & (1u << (n - 1))) != 0 && primitive->IsMaskInvertedFor(n)) {
                inverts[n - 1] = true;
            }
        }
        int32_t resolved = 0;
        if (ResolvedFrame(*maskNode, frame, &resolved)) {
            maskNode->RenderPrimitive(resolved, field);
        }
        primitive->NextMaskPass();
    }
    if (program) {
        program->Stop();
    }
    target->RestoreDrawBuffers();
    target->Unbind();
    target->DrawInto(0x4u);
    if (orvia::IOutputProgram* composite = resources->GetProgram("MaskTarget"); composite && composite->Use()) {
        int32_t first[4];
        int32_t second[4];
        for (int32_t i = 0; i < 4; ++i) {
            first[i] = inverts[i] ? 1 : 0;
            second[i] = inverts[i + 4] ? 1 : 0;
        }
        composite->SetUniform4("inverts_1to4", first);
        composite->SetUniform4("inverts_5to8", second);
        composite->Stop();
    }
    gl->BlendEquation(GL_FUNC_ADD);
}

void CSceneGraph::Data::DrawMasksFor(CNode* node, int32_t frame, int32_t field)
{
    if (m_maskingMode.load() == 1 || m_maskSet.empty() || (m_renderOptions & kNoStencilMasks) != 0) {
        return;
    }
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive) {
        return;
    }
    // Drawing from the back (fast order) is the legacy masking: masks then
    // write the stencil in order and are not drawn twice.
    const bool legacy = q.IsFastOrder();
    const int32_t target = primitive->GetRenderTarget();
    // Without layer bits, or on a layer beyond the stencil's, a primitive has no target.
    const bool hasTarget = primitive->GetRenderLayerBits() != 0 && target >= 0;
    const auto masked = hasTarget ? m_maskedSet.find(target) : m_maskedSet.end();
    CNode* firstMasked = masked != m_maskedSet.end() ? masked->second : nullptr;
    if (!legacy && primitive->IsMaskObject()) {
        if (!hasTarget ? primitive->IsSecondMask() : firstMasked == nullptr) {
            primitive->NextMaskPass();
        }
    }
    if (!hasTarget || node != firstMasked) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    const bool noAlphaTest = (m_renderOptions & kMaskNoAlphaTest) != 0;
    if (noAlphaTest) {
        gl->Disable(GL_ALPHA_TEST, nullptr);
    }
    const auto [first, last] = m_maskSet.equal_range(target);
    for (auto it = first; it != last; ++it) {
        CNode* maskNode = it->second;
        CPrimitive* mask = maskNode ? maskNode->GetPrimitive() : nullptr;
        int32_t resolved = 0;
        if (!mask || !mask->IsMaskObject() || !ResolvedFrame(*maskNode, frame, &resolved)) {
            continue;
        }
        CAnimationState* state = maskNode->GetAnimationState(resolved, field, false);
        if (!state) {
            continue;
        }
        const double transparency = state->GetAttribute(orvia::attr::Transparency, true);
        if (!(transparency >= 100.0)) {
            if (mask->IsSecondMask()) {
                maskNode->RenderPrimitive(resolved, field);
            } else if (!legacy && mask->GetRenderLayerBits() != 0) {
                maskNode->RenderPrimitive(frame, field);
            }
        }
    }
    if (noAlphaTest) {
        gl->Enable(GL_ALPHA_TEST, nullptr);
    }
}

// Whether a mask of the layer (1-based; 0 every layer) inverts its data;
// under the scene lock.
bool CSceneGraph::InvertMaskData(int32_t layer)
{
    try {
        orvia::SceneLock::Guard guard(d->m_sceneLock);
        if (!guard) {
            return false;
        }
        for (const auto& [target, node] : d->m_maskSet) {
            if (layer != 0 && target != layer - 1) {
                continue;
            }
            CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
            if (primitive && primitive->IsMaskInvertedFor(0)) {
                return true;
            }
        }
    } catch (...) {
        orvia::LogCaughtSceneException("OSG", "CSceneGraph::InvertMaskData caught exception");
    }
    return false;
}
