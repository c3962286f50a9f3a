// CWindow2D: placing the window in the GL matrices, the render state of its
// glyphs, and the textured quads of cached glyphs.
//
// A window laid out as flat text is moved by its node's position about its
// centre; the node's scale is applied as a GL scale only until the layout has
// laid the text out at that scale (scaleUnchanged), and only a window under
// the scene camera is rotated. Scales are compared at 4 decimals, so a scale
// of 1.00004 is a scale of 1.
//
// Glyphs are drawn as one open GL_QUADS batch (glyphBatchOpen); whoever changes
// other GL state first ends the batch (EndGlyphBatch). The texture
// environment (replaceTexEnv) is switched only when it changes.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"

#include <array>

namespace {

namespace attr = orvia::attr;

CGL* CurrentGL(CGL* gl)
{
    return gl ? gl : GL(ContextTypeCurrent);
}

std::array<double, 3> ReadTriple(const CAnimationState& state, int32_t first)
{
    return {state.GetAttribute(first, true), state.GetAttribute(first + 1, true), state.GetAttribute(first + 2, true)};
}

bool Same4(double a, double b)
{
    return RoundToDecimals(a, 4) == RoundToDecimals(b, 4);
}

bool AllZero(const std::array<double, 3>& v)
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

// Translation to the node's position and its centre (steps shared by both
// transforms). Returns the relative centre to translate back from, when one
// was entered.
bool TranslateToCentre(CGL& gl, const CAnimationState& state, bool translate, bool centreRelative,
                       std::array<double, 3>& centre)
{
    if (!translate)
        return false;
    const std::array<double, 3> position = ReadTriple(state, attr::XPosition);
    centre = ReadTriple(state, attr::XCenter);
    if (!AllZero(position))
        gl.Translatef(static_cast<float>(position[0]), static_cast<float>(position[1]),
                      static_cast<float>(position[2]));
    if (!centreRelative) {
        for (int i = 0; i < 3; ++i)
            centre[i] -= position[i];
    }
    if (AllZero(centre))
        return false;
    gl.Translatef(static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(centre[2]));
    return true;
}

} // namespace

void CWindow2D::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                          bool translation)
{
    parent = parent && GetInheritParentEnabled();
    scale = scale && GetScaleEnabled();
    rotation = rotation && GetRotationEnabled();
    translation = translation && GetTranslationEnabled();
    if (m_state->applyNodeScale) {
        TransformScaledLayout(state, frame, field, parent, scale, rotation, translation);
        return;
    }
    if (!state)
        return;
    if (m_state->useSceneCamera)
        CPrimitive::Transform(nullptr, frame, field, parent, scale, rotation, translation);

    CGL& gl = *GL(ContextTypeCurrent);
    std::array<double, 3> centre{};
    const bool backFromCentre = TranslateToCentre(gl, *state, translation, GetCentreRelative(), centre);
    m_state->rotated = false;

    const std::array<double, 3> scales = ReadTriple(*state, attr::XScale);
    if (scale) {
        if (!Same4(scales[0], m_state->lastScale[0]) || !Same4(scales[1], m_state->lastScale[1])
            || !Same4(scales[2], m_state->lastScale[2])) {
            m_state->lastScale = scales;
            m_state->scaleUnchanged = false;
        }
    }
    if (!m_state->scaleUnchanged || m_state->objectTexture.load()) {
        if (scale && (!Same4(scales[0], 1.0) || !Same4(scales[1], 1.0) || !Same4(scales[2], 1.0))) {
            m_state->rotated = true;
            gl.Scalef(static_cast<float>(scales[0]), static_cast<float>(scales[1]), static_cast<float>(scales[2]));
        }
        if (m_state->useSceneCamera && rotation) {
            const std::array<double, 3> angles = ReadTriple(*state, attr::XRotation);
            if (!AllZero(angles)) {
                m_state->rotated = true;
                gl.XYZRotatef(static_cast<float>(angles[0]), static_cast<float>(angles[1]),
                              static_cast<float>(angles[2]));
            }
        }
    }
    if (backFromCentre)
        gl.Translatef(static_cast<float>(-centre[0]), static_cast<float>(-centre[1]), static_cast<float>(-centre[2]));
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.GetFloatv(GL_MODELVIEW_MATRIX, matrix);
    SetStoredMatrix(matrix);
}

void CWindow2D::TransformScaledLayout(CAnimationState* state, int32_t frame, int32_t field)
{
    TransformScaledLayout(state, frame, field, true, true, true, true);
}

void CWindow2D::TransformScaledLayout(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                                      bool rotation, bool translation)
{
    if (!state)
        return;
    if (m_state->useSceneCamera)
        CPrimitive::Transform(nullptr, frame, field, parent, scale, rotation, translation);

    CGL& gl = *GL(ContextTypeCurrent);
    std::array<double, 3> centre{};
    const bool backFromCentre = TranslateToCentre(gl, *state, translation, GetCentreRelative(), centre);
    m_state->rotated = false;
    if (scale) {
        const std::array<double, 3> scales = ReadTriple(*state, attr::XScale);
        if (!Same4(scales[0], m_state->lastScale[0]) || !Same4(scales[1], m_state->lastScale[1])
            || !Same4(scales[2], m_state->lastScale[2])) {
            m_state->lastScale = scales;
            m_state->scaleUnchanged = false;
        }
    }
    // The layout carries the scale: no glScalef here.
    if ((!m_state->scaleUnchanged || m_state->objectTexture.load()) && m_state->useSceneCamera && rotation) {
        const std::array<double, 3> angles = ReadTriple(*state, attr::XRotation);
        if (!AllZero(angles)) {
            m_state->rotated = true;
            gl.XYZRotatef(static_cast<float>(angles[0]), static_cast<float>(angles[1]), static_cast<float>(angles[2]));
        }
    }
    if (backFromCentre)
        gl.Translatef(static_cast<float>(-centre[0]), static_cast<float>(-centre[1]), static_cast<float>(-centre[2]));
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.GetFloatv(GL_MODELVIEW_MATRIX, matrix);
    SetStoredMatrix(matrix);
}

// Bits: 1 enter glyph drawing, 4 material and colour from the state, 2 leave glyph drawing.
void CWindow2D::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
    CGL& gl = *GL(ContextTypeCurrent);
    if (stateNumber & 1) {
        gl.Enable(GL_LIGHTING, nullptr);
        gl.Enable(GL_TEXTURE_2D, nullptr);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        m_state->replaceTexEnv = false;
    }
    if (stateNumber & 4) {
        gl.Disable(GL_TEXTURE_GEN_S, nullptr);
        gl.Disable(GL_TEXTURE_GEN_T, nullptr);
        const double shine = state ? state->GetAttribute(attr::Shine, true) : 0.0;
        const double transparency = state ? state->GetAttribute(attr::Transparency, true) : 0.0;
        double opacity = (100.0 - transparency) * 0.01;
        if (CNode* owner = GetOwnerNode()) {
            if (CNode* parentNode = owner->GetParent()) {
                if (CPrimitive* parentPrimitive = parentNode->GetPrimitive())
                    opacity *= parentPrimitive->GetCumulativeOpacity(parentNode, nullptr);
            }
        }
        if (!GetOpacityFromTransparency())
            opacity = 1.0;
        m_state->opacity.store(static_cast<float>(opacity));
        const float a = static_cast<float>(opacity);
        gl.Color4f(1.0f, 1.0f, 1.0f, a);
        const float white[4] = {1.0f, 1.0f, 1.0f, a};
        const float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<float>(shine));
        gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
        gl.ShadeModel(GL_SMOOTH);
    }
    if (stateNumber & 2) {
        gl.Disable(GL_TEXTURE_2D, nullptr);
        gl.Disable(GL_LIGHTING, nullptr);
    }
}

// The cached glyph of a character; the record is copied to `out` when
// given. With `cacheMissing` a glyph the pages do not hold (they forget
// every glyph when they are full) is cached first.
bool CWindow2D::LookupCachedChar(CCacheChar* out, const CMyCharObj* element, CMyDisplayData& data, CGL* gl,
                                 bool cacheMissing)
{
    (void)CurrentGL(gl);
    if (!element || element->FontCacheID() == -1)
        return false;
    CCacheChar key = CCacheChar::For(*element, data);
    if (!key.HasKey())
        return false;
    const bool found = cacheMissing ? data.FontCache().CacheChar(key) : data.FontCache().GetCacheChar(key);
    if (!found)
        return false;
    if (out)
        *out = key;
    return true;
}

// The quad of a cached character: x0, y0, x1, y1 (window pixels), s0, t0,
// s1, t1 (texture coordinates at x0/y0 and x1/y1, inset by half a texel).
bool CWindow2D::GetCachedCharQuad(CCacheChar* glyph, const CMyCharObj* element, CMyDisplayData& data, float quad[8],
                                  CGL* gl, bool cacheMissing)
{
    if (!element || !quad)
        return false;
    CCacheChar local;
    CCacheChar& g = glyph ? *glyph : local;
    if (!LookupCachedChar(&g, element, data, gl, cacheMissing))
        return false;
    const orvia::engine2d::Point32 texSize = data.FontCache().TexSize(g.m_nTexture);
    if (texSize.x <= 0 || texSize.y <= 0)
        return false;
    // The glyph's picture is placed against the pen (the element's x) and the
    // baseline (ascent pixels below the element's top).
    const float x = static_cast<float>(element->GetX(&data));
    const float y = static_cast<float>(element->GetY(&data));
    const float offsetX = static_cast<float>(g.m_nLeft);
    const float offsetY = static_cast<float>(element->GetMetrics().ascent - g.m_nTop);
    const float x1 = element->IsUnderline() ? static_cast<float>(element->Width()) + x
                                            : static_cast<float>(g.m_nWidth) + x;
    const float y1 = static_cast<float>(g.m_nHeight) + y;
    const float tx0 = static_cast<float>(g.m_nTexX);
    const float ty0 = static_cast<float>(g.m_nTexY);
    const float tx1 = tx0 + static_cast<float>(g.m_nWidth);
    const float ty1 = ty0 + static_cast<float>(g.m_nHeight);
    const float w = static_cast<float>(texSize.x);
    const float h = static_cast<float>(texSize.y);
    quad[0] = x + offsetX;
    quad[1] = y + offsetY;
    quad[2] = x1 + offsetX;
    quad[3] = y1 + offsetY;
    // Half a texel in on every side, so that bilinear filtering never reads
    // the neighbouring glyph. The cache's pages hold rows top down: the top
    // of the quad takes the glyph's first row.
    quad[4] = (tx0 + 0.5f) / w;
    quad[5] = (ty0 + 0.5f) / h;
    quad[6] = (tx1 - 0.5f) / w;
    quad[7] = (ty1 - 0.5f) / h;
    return true;
}

// GetCachedCharQuad (caching a missing glyph) with the glyph's page bound;
// the record is read again when the pages change their layout between
// the look-up and the bind. `hold` (may be null) keeps the texture for a
// compiled list or a buffer that binds it later.
bool CWindow2D::BindCachedCharQuad(CCacheChar* glyph, const CMyCharObj* element, CMyDisplayData& data,
                                   float quad[8], CGL* gl, std::shared_ptr<const void>* hold)
{
    CCacheChar local;
    CCacheChar& g = glyph ? *glyph : local;
    for (int32_t attempt = 0; attempt < kWindowGlyphBindAttempts; ++attempt) {
        if (!GetCachedCharQuad(&g, element, data, quad, gl, true))
            return false;
        if (data.FontCache().LoadTex(g, gl, hold))
            return true;
    }
    return false;
}

// Closes an open glyph batch and returns the texture environment to modulate.
void CWindow2D::EndGlyphBatch(CGL* gl)
{
    if (!m_state->glyphBatchOpen)
        return;
    CGL& g = *CurrentGL(gl);
    g.End();
    m_state->glyphBatchOpen = false;
    SetGlyphTexEnv(false, &g);
}

void CWindow2D::SetGlyphTexEnv(bool mask, CGL* gl)
{
    if (m_state->replaceTexEnv == mask)
        return;
    CGL& g = *CurrentGL(gl);
    if (m_state->glyphBatchOpen) {
        g.End();
        m_state->glyphBatchOpen = false;
    }
    if (mask) {
        g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        g.Disable(GL_BLEND, nullptr);
    } else {
        g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        g.Enable(GL_BLEND, nullptr);
    }
    m_state->replaceTexEnv = mask;
}
