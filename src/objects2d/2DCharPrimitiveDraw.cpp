// C2DCharPrimitive: composing a template element into a texture bitmap of
// its own, enabling, and drawing the element as one textured quad on the
// primitive's node (its transform, the window's viewport and opacity).

#include "objects2d/2DCharPrimitive.h"

#include "gl/CGL.h"
#include "gl/ClippedScissor.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/TextureSizes.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

namespace e2d = orvia::engine2d;

// The colour and viewport that SetGLRenderState keeps between entering and
// leaving the element drawing of one thread (each drawing thread has its own).
struct SavedDrawState
{
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t viewport[4] = {0, 0, 0, 0};
};
thread_local SavedDrawState t_savedDrawState;

void PutInt32(std::array<uint8_t, C2DCharPrimitive::kBitmapHeaderSize>& header, size_t offset, int32_t value)
{
    std::memcpy(header.data() + offset, &value, sizeof value);
}

void PutInt16(std::array<uint8_t, C2DCharPrimitive::kBitmapHeaderSize>& header, size_t offset, int16_t value)
{
    std::memcpy(header.data() + offset, &value, sizeof value);
}

// Straight-alpha "over" of one 32-bit pixel (bytes blue, green, red, alpha).
void BlendPixel(uint8_t* dst, uint32_t src)
{
    const uint32_t sa = src >> 24;
    if (sa == 0)
        return;
    const uint8_t s[4] = {static_cast<uint8_t>(src), static_cast<uint8_t>(src >> 8), static_cast<uint8_t>(src >> 16),
                          static_cast<uint8_t>(sa)};
    const uint32_t da = dst[3];
    const uint32_t outA = sa + da * (255 - sa) / 255;
    if (outA == 0)
        return;
    for (int c = 0; c < 3; ++c) {
        const uint32_t value = (s[c] * sa + dst[c] * da * (255 - sa) / 255) / outA;
        dst[c] = static_cast<uint8_t>(std::min<uint32_t>(value, 255));
    }
    dst[3] = static_cast<uint8_t>(outA);
}

CLegacyRowBased* RowBasedOf(CMyElementObj* element)
{
    if (!element || element->Kind() != e2d::kElementRowBased)
        return nullptr;
    return static_cast<CLegacy2DElement*>(element)->RowBased();
}

} // namespace

double C2DCharPrimitive::GlyphDrop(double offset)
{
    // A glyph that sits half a pixel low is dropped a little further, so that
    // its filtered edge lands on whole rows of the texture.
    if (offset == 0.5)
        return 0.75;
    return offset > 0.5 ? offset : 0.0;
}

// ---------------------------------------------------------------------------
// Composing a template

bool C2DCharPrimitive::TextureSizeFor(int32_t boxWidth, int32_t boxHeight, int32_t* width, int32_t* height)
{
    if (boxWidth <= 0 || boxHeight <= 0 || boxWidth > kMaxTextureSide || boxHeight > kMaxTextureSide)
        return false;
    *width = NextPowerOfTwo(boxWidth);
    *height = NextPowerOfTwo(boxHeight);
    return true;
}

std::unique_ptr<C2DCharPrimitive::TextureBitmap> C2DCharPrimitive::MakeBitmap(int32_t width, int32_t height)
{
    auto bitmap = std::make_unique<TextureBitmap>();
    PutInt32(bitmap->header, 0, static_cast<int32_t>(kBitmapHeaderSize));
    PutInt32(bitmap->header, 4, width);
    PutInt32(bitmap->header, 8, height);
    PutInt16(bitmap->header, 12, 1);
    PutInt16(bitmap->header, 14, 32);
    bitmap->bits.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return bitmap;
}

void C2DCharPrimitive::OverlayGlyph(TextureBitmap& bitmap, const std::vector<uint32_t>& pixels, int32_t glyphWidth,
                                    int32_t glyphHeight, const GlyphTarget& target, bool blend)
{
    const int32_t width = bitmap.Width();
    const int32_t height = bitmap.Height();
    if (glyphWidth <= 0 || glyphHeight <= 0 || target.width <= 0 || target.height <= 0)
        return;
    for (int32_t y = 0; y < target.height; ++y) {
        const int32_t topDown = target.top + y;
        if (topDown < 0 || topDown >= height)
            continue;
        // Rows are stored bottom row first.
        uint8_t* row = bitmap.bits.data() + static_cast<size_t>(height - 1 - topDown) * static_cast<size_t>(width) * 4;
        const int32_t sy = y * glyphHeight / target.height;
        for (int32_t x = 0; x < target.width; ++x) {
            const int32_t tx = target.left + x;
            if (tx < 0 || tx >= width)
                continue;
            const int32_t sx = x * glyphWidth / target.width;
            const uint32_t src = pixels[static_cast<size_t>(sy) * static_cast<size_t>(glyphWidth)
                                        + static_cast<size_t>(sx)];
            uint8_t* dst = row + static_cast<size_t>(tx) * 4;
            if (blend) {
                BlendPixel(dst, src);
            } else {
                dst[0] = static_cast<uint8_t>(src);
                dst[1] = static_cast<uint8_t>(src >> 8);
                dst[2] = static_cast<uint8_t>(src >> 16);
                dst[3] = static_cast<uint8_t>(src >> 24);
            }
        }
    }
}

bool C2DCharPrimitive::CopyRowGlyphs(TextureBitmap& bitmap, CLegacyRow& row, const e2d::Rect32& box, bool reversed,
                                     bool& first)
{
    CMyDisplayData& data = m_pWindow->LegacyWindow().DisplayData();
    bool copied = false;
    const auto copyEntry = [&](const CLegacyRowEntry& entry) {
        CMyCharObj* character = entry.GetCharacter();
        if (!character || character->IsSpace() || entry.Flags() != 0)
            return;
        m_pWindow->CacheChar(character);
        CCacheChar glyph;
        float quad[8] = {};
        if (!CWindow2D::GetCachedCharQuad(&glyph, character, data, quad, GL(ContextTypeCurrent)))
            return;
        std::vector<uint32_t> pixels;
        int32_t glyphWidth = 0;
        int32_t glyphHeight = 0;
        if (!data.FontCache().GetCacheCharDIB(glyph, pixels, glyphWidth, glyphHeight))
            return;
        const double top = quad[1] - box.top;
        const double drop = GlyphDrop(top - std::floor(top));
        GlyphTarget target;
        target.left = static_cast<int32_t>(std::floor(quad[0] - box.left));
        target.top = static_cast<int32_t>(std::floor(top + drop));
        target.width = static_cast<int32_t>(std::ceil(quad[2] - quad[0]));
        target.height = static_cast<int32_t>(std::ceil(quad[3] - quad[1]));
        const double pixelAspect = character->PixelAspectScale(&data);
        if (pixelAspect != 1.0) {
            const int32_t right = static_cast<int32_t>(std::lround((target.left + target.width) * pixelAspect));
            target.left = static_cast<int32_t>(std::lround(target.left * pixelAspect));
            target.width = right - target.left;
        }
        OverlayGlyph(bitmap, pixels, glyphWidth, glyphHeight, target, !first);
        first = false;
        copied = true;
    };
    for (const CLegacyRowEntry& entry : row.UnderlineEntries())
        copyEntry(entry);
    if (reversed) {
        for (auto it = row.Entries().rbegin(); it != row.Entries().rend(); ++it)
            copyEntry(*it);
    } else {
        for (const CLegacyRowEntry& entry : row.Entries())
            copyEntry(entry);
    }
    return copied;
}

bool C2DCharPrimitive::BuildRowTexture(bool setPosition)
{
    CLegacyRowBased* rowBased = m_pWindow ? RowBasedOf(m_pElement) : nullptr;
    if (!rowBased || m_pElement->IsDeleted())
        return false;
    m_pTexture.reset();
    m_bTextureDirty = true;
    m_dRowScale = 1.0;
    const e2d::Rect32 box = rowBased->BoundingBox();
    int32_t width = 0;
    int32_t height = 0;
    if (!TextureSizeFor(box.right - box.left, box.bottom - box.top, &width, &height))
        return false;
    std::unique_ptr<TextureBitmap> bitmap = MakeBitmap(width, height);

    bool first = true;
    for (int32_t index = 0; index < rowBased->RowCount(); ++index) {
        CLegacyRow* row = rowBased->GetRow(index);
        if (!row || row->EntryCount() == 0)
            continue;
        m_dRowScale = std::min(m_dRowScale, row->GetScalingValue());
        // The glyphs are copied unscaled; the row scale is applied when drawing.
        const double scaling = row->GetScalingValue();
        row->SetScalingValue(1.0);
        CopyRowGlyphs(*bitmap, *row, box, false, first);
        row->SetScalingValue(scaling);
    }
    m_pTexture = std::move(bitmap);

    CNode* node = GetOwnerNode();
    if (!InObjectTextureContext()) {
        if (node)
            node->SetNameA(m_pElement->Name(&m_pWindow->LegacyWindow().DisplayData()));
        m_afTexQuadSize = {0.0f, 0.0f};
    } else {
        m_afQuadSize = {0.0f, 0.0f};
    }
    if (!setPosition)
        return true;
    return SetPositionFromWindowRect(box.left, box.top, box.left + width, box.top + height);
}

// ---------------------------------------------------------------------------
// Enable

void C2DCharPrimitive::Enable(int32_t)
{
    const bool known = GetQuadWidth(false) != 0.0f && GetQuadHeight(false) != 0.0f;
    if (m_pTexture) {
        if (!known && m_pElement && m_pElement->Kind() == e2d::kElementRowBased) {
            if (CLegacyRowBased* rowBased = RowBasedOf(m_pElement)) {
                const e2d::Rect32 box = rowBased->BoundingBox();
                SetPositionFromWindowRect(box.left, box.top, box.left + m_pTexture->Width(),
                                          box.top + m_pTexture->Height());
            }
        }
        return;
    }
    if (known) {
        if (m_pWindow && m_pElement)
            m_pWindow->UpdateEmbeddedElements(m_pElement);
        return;
    }
    Prepare();
}

// ---------------------------------------------------------------------------
// Drawing

void C2DCharPrimitive::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
    if (!m_pWindow)
        return;
    m_pWindow->SetGLRenderState(stateNumber, state);
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    SavedDrawState& saved = t_savedDrawState;
    if (stateNumber & 1) {
        gl->GetFloatv(GL_CURRENT_COLOR, saved.colour);
        gl->GetIntegerv(GL_VIEWPORT, saved.viewport);
        gl->Enable(GL_TEXTURE_2D, nullptr);
    }
    if (stateNumber & 2) {
        orvia::ReleaseClippedScissor(*gl);
        gl->Color4f(saved.colour[0], saved.colour[1], saved.colour[2], saved.colour[3]);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Viewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    }
}

void C2DCharPrimitive::SetWindowViewport(CGL& gl, bool editing)
{
    if (!m_pWindow)
        return;
    const e2d::Rect32& canvas = m_pWindow->GetCanvasRect();
    const std::array<int32_t, 4>& viewport = m_pWindow->GetViewport();
    if (!editing) {
        gl.Viewport(canvas.left, -canvas.top, viewport[2], viewport[3]);
        return;
    }
    const std::array<float, 4> scales = m_pWindow->GetViewScales();
    const e2d::Rect32& rect = m_pWindow->GetWindowRect();
    gl.Viewport(rect.left, rect.top, static_cast<int32_t>(viewport[2] * scales[2]),
                static_cast<int32_t>(viewport[3] * scales[3]));
}

void C2DCharPrimitive::ApplyTransform(CAnimationState* state, int32_t frame, int32_t field)
{
    CPrimitive::Transform(nullptr, frame, field, true, true, true, true);
    CGL* gl = GL(ContextTypeCurrent);
    if (!state || !gl)
        return;
    using namespace orvia;
    double alpha = (100.0 - state->GetAttribute(attr::Transparency, true)) * 0.01;
    if (CNode* node = GetOwnerNode())
        alpha *= GetCumulativeOpacity(node->GetParent(), nullptr);
    gl->Color4f(1.0f, 1.0f, 1.0f, static_cast<float>(alpha));

    const std::array<float, 2>& offset = InObjectTextureContext() ? m_afTexQuadOffset : m_afQuadOffset;
    const double p[3] = {state->GetAttribute(attr::XPosition, true) + offset[0],
                         state->GetAttribute(attr::YPosition, true) + offset[1],
                         state->GetAttribute(attr::ZPosition, true)};
    if (p[0] != 0.0 || p[1] != 0.0 || p[2] != 0.0)
        gl->Translatef(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));

    double c[3] = {state->GetAttribute(attr::XCenter, true), state->GetAttribute(attr::YCenter, true),
                   state->GetAttribute(attr::ZCenter, true)};
    if (!GetCentreRelative()) {
        for (int i = 0; i < 3; ++i)
            c[i] -= p[i];
    }
    const bool withCentre = c[0] != 0.0 || c[1] != 0.0 || c[2] != 0.0;
    const bool centreAroundScale = withCentre && m_bCentreOnRow;
    bool translated = false;

    const double sx = state->GetAttribute(attr::XScale, true);
    const double sy = state->GetAttribute(attr::YScale, true);
    const double sz = state->GetAttribute(attr::ZScale, true);
    if (sx * m_dRowScale != 1.0 || sy != 1.0 || sz != 1.0) {
        if (centreAroundScale) {
            if (m_dRowScale != 1.0)
                gl->Scalef(static_cast<float>(m_dRowScale), 1.0f, 1.0f);
            gl->Translatef(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
            translated = true;
            gl->Scalef(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
        } else {
            gl->Scalef(static_cast<float>(sx * m_dRowScale), static_cast<float>(sy), static_cast<float>(sz));
        }
    }
    const double rx = state->GetAttribute(attr::XRotation, true);
    const double ry = state->GetAttribute(attr::YRotation, true);
    const double rz = state->GetAttribute(attr::ZRotation, true);
    if (rx == 0.0 && ry == 0.0 && rz == 0.0 && !centreAroundScale)
        return;
    if (!translated)
        gl->Translatef(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
    gl->XYZRotatef(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz));
    if (withCentre)
        gl->Translatef(static_cast<float>(-c[0]), static_cast<float>(-c[1]), static_cast<float>(-c[2]));
}

bool C2DCharPrimitive::BindRowTexture(CGL& gl)
{
    if (!m_pTexture)
        return false;
    if (m_nTextureName == 0 || m_textureMaker.gl != &gl || !gl.IsTexture(m_nTextureName)) {
        // A texture another GL made is given back before this one makes its own.
        if (m_textureMaker.gl != &gl)
            orvia::ReleaseTexturesOf(m_textureMaker, &m_nTextureName, 1);
        uint32_t name = 0;
        gl.GenTextures(1, &name);
        m_nTextureName = name;
        m_textureMaker = orvia::GLObjectMaker::Of(&gl);
        m_bTextureDirty = true;
    }
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.BindTexture(GL_TEXTURE_2D, m_nTextureName);
    if (m_bTextureDirty) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_pTexture->Width(), m_pTexture->Height(), 0, GL_BGRA,
                      GL_UNSIGNED_BYTE, m_pTexture->bits.data());
        m_bTextureDirty = false;
    }
    return true;
}

void C2DCharPrimitive::DrawQuad(CGL& gl, const float v[4], const float t[4])
{
    gl.Begin(GL_QUADS);
    gl.TexCoord2f(t[0], t[1]);
    gl.Vertex2f(v[0], v[1]);
    gl.TexCoord2f(t[0], t[3]);
    gl.Vertex2f(v[0], v[3]);
    gl.TexCoord2f(t[2], t[3]);
    gl.Vertex2f(v[2], v[3]);
    gl.TexCoord2f(t[2], t[1]);
    gl.Vertex2f(v[2], v[1]);
    gl.End();
}

void C2DCharPrimitive::DrawElementQuad(CGL& gl, float width, float height)
{
    CMyDisplayData& data = m_pWindow->LegacyWindow().DisplayData();
    switch (m_pElement->Kind()) {
    case e2d::kElementCharacter: {
        CCacheChar glyph;
        float quad[8] = {};
        const auto* character = static_cast<const CMyCharObj*>(m_pElement);
        if (!CWindow2D::BindCachedCharQuad(&glyph, character, data, quad, &gl, nullptr))
            return;
        const float v[4] = {0.0f, height, width, 0.0f};
        const float t[4] = {quad[4], quad[5], quad[6], quad[7]};
        DrawQuad(gl, v, t);
        return;
    }
    case e2d::kElementImage: {
        auto* image = dynamic_cast<C2DObjectPrimitive*>(m_pWindow->GetEmbeddedPrimitive(m_pElement));
        if (!image || !image->BindTexture())
            return;
        float info[8] = {};
        image->GetQuadInfo(info);
        const float v[4] = {0.0f, info[1], static_cast<float>(info[2] * image->GetPixelAspect()), 0.0f};
        const float t[4] = {0.0f, 0.0f, info[6], info[7]};
        DrawQuad(gl, v, t);
        return;
    }
    case e2d::kElementRowBased: {
        if (!BindRowTexture(gl))
            return;
        const float v[4] = {0.0f, 0.0f, width, height};
        const float t[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        DrawQuad(gl, v, t);
        return;
    }
    default:
        return;
    }
}

void C2DCharPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_pWindow || !state || !m_pElement || !m_pElement->AnimationMode() || m_pElement->IsDeleted()
        || !IsVisible())
        return;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const int32_t at = frame ? *frame : 0;
    CNode* windowNode = m_pWindow->GetOwnerNode();
    CAnimationState* windowState = nullptr;
    if (windowNode) {
        windowState = windowNode->GetAnimationState(at, field);
        if (!windowState)
            windowState = windowNode->GetAnimationState(windowNode->GetStartFrame(), field);
    }
    int32_t renderMode = GL_RENDER;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool selecting = renderMode == GL_SELECT;
    const bool masking = !selecting && windowState && MasksInModeOne();
    if (!selecting && windowState) {
        float scroll[2] = {0.0f, 0.0f};
        m_pWindow->ComputeLayout(scroll, windowState, at, true, false);
        SetGLRenderState(4, windowState);
        if (masking)
            BeginMaskStencil(*gl);
    }
    int32_t saved[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, saved);
    if (m_pWindow->IsLaidOut())
        SetWindowViewport(*gl, false);
    const float width = GetQuadWidth(false);
    const float height = GetQuadHeight(false);
    gl->PushMatrix();
    ApplyTransform(state, at, field);
    DrawElementQuad(*gl, width, height);
    gl->PopMatrix();
    gl->Viewport(saved[0], saved[1], saved[2], saved[3]);
    if (masking)
        EndMaskStencil(*gl);
}

bool C2DCharPrimitive::MasksInModeOne() const
{
    // A character's node hangs off its window, not the scene: the window's scene decides.
    const CSceneGraph* scene = m_pWindow ? m_pWindow->GetSceneGraph() : nullptr;
    if (!scene)
        scene = GetSceneGraph();
    return scene && scene->GetMaskingMode() == 1;
}

void C2DCharPrimitive::BeginMaskStencil(CGL& gl) const
{
    const int group = m_nMaskGroup;
    gl.StencilMask(0xFF);
    gl.Enable(GL_STENCIL_TEST, nullptr);
    if (group == 0) {
        if (m_bStencilInterlaced)
            gl.StencilFunc(GL_NOTEQUAL, 0xFF, 1);
    } else if (!m_bMaskInside) {
        gl.StencilFunc(GL_NOTEQUAL, group, static_cast<unsigned>(group));
    } else {
        gl.StencilFunc(GL_EQUAL, group, m_bStencilInterlaced ? 0xFFu : static_cast<unsigned>(group));
    }
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void C2DCharPrimitive::EndMaskStencil(CGL& gl) const
{
    if (m_bStencilInterlaced) {
        gl.StencilFunc(GL_NOTEQUAL, 0xFF, 1);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else if (m_nMaskGroup != 0) {
        gl.Disable(GL_STENCIL_TEST, nullptr);
    }
}
