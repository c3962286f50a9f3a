// Enable, geometry and drawing of a 2D image: the quad in the node's object
// space, centred on the origin, sized so that the image covers its display
// size in pixels at a depth of -2 in front of the camera.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "objects2d/Objects2dLog.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "render/TexInfo.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/SceneOutput.h"

#include <cmath>

namespace attr = orvia::attr;

namespace {

// CTexFilter::Apply through the drawing thread's CGL.
thread_local CGL* t_filterGL = nullptr;
void FilterTexParameteri(unsigned target, unsigned name, int value)
{
    t_filterGL->TexParameteri(target, name, value);
}
void FilterTexParameterf(unsigned target, unsigned name, float value)
{
    t_filterGL->TexParameteri(target, name, static_cast<int>(value));
}
void FilterGetFloatv(unsigned name, float* values)
{
    t_filterGL->GetFloatv(name, values);
}
unsigned FilterGetError()
{
    return t_filterGL->GetError();
}
const CTexFilter::Calls kFilterCalls = {FilterTexParameteri, FilterTexParameterf, FilterGetFloatv, FilterGetError};

} // namespace

void C2DObjectPrimitive::ApplyImageFilter(CGL* gl) const
{
    const CTexFilter filter(static_cast<unsigned>(const_cast<C2DObjectPrimitive*>(this)->GetIntProperty(false)));
    if (filter.GetPacked() == 0)
        return;
    t_filterGL = gl;
    filter.Apply(0, kFilterCalls);
    t_filterGL = nullptr;
}

void C2DObjectPrimitive::SetDisplaySize(int32_t width, int32_t height)
{
    m_nOrigWidth = width;
    m_nOrigHeight = height;
    m_dQuadWidth = 0.0;
    m_dQuadHeight = 0.0;
}

// ---------------------------------------------------------------------------
// Enable

void C2DObjectPrimitive::Enable(int32_t)
{
    EnableWithState(nullptr);
}

void C2DObjectPrimitive::EnableWithState(CAnimationState* state)
{
    if (m_bRebuild)
        EnableTexture();
    else if (m_dQuadWidth == 0.0 || m_dQuadHeight == 0.0)
        UpdateGeometry();
    if (m_pEffect && m_pEffect->IsActive())
        m_pEffect->Enable(state, m_bRebuild);
    ResetMaskPass();
}

bool C2DObjectPrimitive::DrawsPicture() const
{
    const CPrimitive* holder = GetParentPrimitive();
    return IsTexturing() && (!holder || holder->IsTexturing());
}

bool C2DObjectPrimitive::EnableTexture()
{
    if (!IsContextCurrent())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    std::array<int32_t, 4> viewport{};
    gl->GetIntegerv(GL_VIEWPORT, viewport.data());
    bool changed = false;
    if (viewport != m_rcViewport || m_dQuadWidth == 0.0 || m_dQuadHeight == 0.0)
        changed = UpdateGeometry();
    const uint32_t name = TextureNameInUse();
    if (name != 0 && gl->IsTexture(name))
        return m_bRebuild || changed;

    // The texture went (a lost context, a released pool entry): attach to
    // the pool again, or upload the own pixels again.
    if (AttachTexture(nullptr, 0) == 0) {
        const bool border = SyncAlphaBorderState(true, false, nullptr);
        if (CPrimitive::IsMaskObject()) {
            UpdateMaskUse(true, nullptr);
        } else if (!border && m_bAlphaBorder == m_bAlphaBorderAbsent) {
            ApplyAlphaBorder(true, false, nullptr);
            m_bAlphaBorderAbsent = !m_bAlphaBorderAbsent;
        }
    } else if (m_pPixels) {
        RefreshTexture(false);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Geometry

bool C2DObjectPrimitive::UpdateGeometry()
{
    bool ok = false;
    if (IsContextCurrent()) {
        CGL* gl = GL(ContextTypeCurrent);
        int mode = 0;
        gl->GetIntegerv(GL_RENDER_MODE, &mode);
        if (static_cast<unsigned>(mode) != GL_SELECT) {
            if (m_nOrigWidth == 0 || m_nOrigHeight == 0) {
                m_dQuadWidth = 0.0;
                m_dQuadHeight = 0.0;
            }
            // The viewport of the view angle a canvas view shows, else the
            // drawing's; the projection of the scene's camera, else the
            // drawing's: the size does not hang on what GL holds when the
            // image is sized outside a drawing.
            std::array<int32_t, 4> viewport{};
            const orvia::ISceneOutput* output = GetFrameBuffer();
            const bool inPbuffer = gl == GL(ContextTypePBuf);
            if (inPbuffer || !output || !output->GetViewAngleViewport(viewport.data()))
                gl->GetIntegerv(GL_VIEWPORT, viewport.data());
            double w = 0.0;
            double h = 0.0;
            TargetSize(viewport[3], &w, &h);
            if (m_bPixelAlign) {
                w -= 1.0;
                h -= 1.0;
            }
            // The image stands 2 units in front of the scene camera's eye.
            double eye[16];
            GetCameraEyeMatrix(gl, eye);
            double projection[16] = {};
            const orvia::ICameraRole* camera = GetSceneCamera();
            if (!camera || !camera->GetProjectionMatrix(projection))
                gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
            double wx = 0.0, wy = 0.0, wz = 0.0;
            double x0 = 0.0, y0 = 0.0, z0 = 0.0;
            double x1 = 0.0, y1 = 0.0, z1 = 0.0;
            if (gl->Project(0.0, 0.0, -2.0, eye, projection, viewport.data(), &wx, &wy, &wz) &&
                gl->UnProject(0.0, 0.0, wz, eye, projection, viewport.data(), &x0, &y0, &z0) &&
                gl->UnProject(w, h, wz, eye, projection, viewport.data(), &x1, &y1, &z1)) {
                m_dQuadWidth = x1 - x0;
                m_dQuadHeight = y1 - y0;
                m_rcViewport = viewport;
                m_bRebuild = false;
                ok = true;
            }
        }
    }
    // The corners span the quad in object units (the drawn width, pixel
    // aspect included), not the display size in pixels.
    const float halfW = static_cast<float>(GetDisplayWidth() / 2.0);
    const float halfH = static_cast<float>(m_dQuadHeight / 2.0);
    m_Corners = {{{-halfW, halfH, 0.0f}, {-halfW, -halfH, 0.0f}, {halfW, -halfH, 0.0f}, {halfW, halfH, 0.0f}}};
    // The bounds are the quad's from now on, not only once it was drawn: a
    // relation placed before the first frame measures the image.
    if (ok && !m_bLegacyRecord) {
        const float extents[6] = {-halfW, halfW, -halfH, halfH, 0.005f, 0.005f};
        SetExtents(extents);
    }
    return ok;
}

void C2DObjectPrimitive::TargetSize(int32_t viewportHeight, double* width, double* height) const
{
    // The display size is in pixels of the canvas the message is laid out
    // on. Every raster shows it at the same share of the picture's height
    // (a camera shows the same height of the scene on every raster): both
    // sides scale from the canvas's height to the viewport's. The width is
    // in pixels of the raster drawn into, so that its pixel aspect widens
    // it; the image's own pixel aspect (the canvas's for an image made on
    // the canvas) narrows the quad again when it is drawn.
    const CS raster = GetOutputRect();
    const double rasterAspect = raster.GetPixelAspect() > 0.0 ? raster.GetPixelAspect() : 1.0;
    double scale = 1.0;
    const orvia::ISceneOutput* output = GetFrameBuffer();
    CS layout;
    if (output && output->GetLayoutCanvas(&layout) && layout.height > 0 && viewportHeight > 0)
        scale = static_cast<double>(viewportHeight) / layout.height;
    *width = m_nOrigWidth * scale / rasterAspect;
    *height = m_nOrigHeight * scale;
}

bool C2DObjectPrimitive::GetObjectSize(double* width, double* height) const
{
    if (width)
        *width = GetDisplayWidth();
    if (height)
        *height = m_dQuadHeight;
    return true;
}

void C2DObjectPrimitive::GetQuadInfo(float info[8]) const
{
    info[0] = 0.0f;
    info[1] = static_cast<float>(m_dQuadHeight);
    info[2] = static_cast<float>(GetDisplayWidth());
    info[3] = 0.0f;
    info[4] = 0.0f;
    info[5] = 0.0f;
    info[6] = static_cast<float>(m_dTexU);
    info[7] = static_cast<float>(m_dTexV);
}

// ---------------------------------------------------------------------------
// Render

void C2DObjectPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_pPixels && TextureNameInUse() == 0)
        return;
    if (!m_bShown)
        return;
    if (m_pEffect && m_pEffect->IsActive() && !m_bLegacyRecord) {
        CSceneGraph* scene = GetSceneGraph();
        const bool dropField = scene && (scene->GetPlayStateWord() & 0x3u) != 0;
        if (m_pEffect->Render(state, frame, dropField ? 0 : field))
            return;
    }
    SetGLRenderState(4, state);
    Transform(state, frame ? *frame : 0, field, true, true, true, true);
    DrawQuad(nullptr, false, state);
}

bool C2DObjectPrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    Lock();
    bool result = false;
    try {
        if (!m_pPixels && TextureNameInUse() == 0) {
            result = true;
        } else if (m_bShown) {
            result = DrawImageContent(state, frame, field);
        } else {
            result = true;
        }
    } catch (...) {
        orvia::Objects2dLog(15, "Scene", "Caught exception rendering 2D Graphic");
        result = false;
    }
    Unlock();
    return result;
}

void C2DObjectPrimitive::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const unsigned target = GetTextureTarget();
    gl->ActiveTexture(GL_TEXTURE0);
    // The picture is the object's texture: while texturing is off (an
    // effect that draws the object through its own program) it stays off.
    if (stateNumber & 1) {
        gl->Enable(GL_LIGHTING, nullptr);
        if (DrawsPicture())
            gl->Enable(target, nullptr);
    }
    if (stateNumber & 4) {
        double alpha = 1.0;
        if (m_bUseTransparency && state)
            alpha = (100.0 - state->GetAttribute(attr::Transparency, true)) * 0.01;
        if (CNode* node = GetOwnerNode())
            alpha *= GetCumulativeOpacity(node->GetParent(), nullptr);
        std::array<float, 3> colour = m_fTint;
        if (state && m_bAnimatedColour) {
            const uint32_t packed = static_cast<uint32_t>(state->GetAttribute(attr::RGBADiffuse, true));
            colour = {static_cast<float>(packed & 0xFF) / 255.0f, static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
                      static_cast<float>((packed >> 16) & 0xFF) / 255.0f};
        }
        gl->Color4f(colour[0], colour[1], colour[2], static_cast<float>(alpha));
        if (DrawsPicture())
            gl->Enable(target, nullptr);
        else
            gl->Disable(target, nullptr);
        if (const uint32_t name = TextureNameInUse())
            gl->BindTexture(target, name);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(m_nWrap));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(m_nWrap));
        gl->MatrixMode(GL_TEXTURE);
        gl->LoadIdentity();
        const double tx = state ? state->GetAttribute(attr::Tex1XPos, true) : 0.0;
        const double ty = state ? state->GetAttribute(attr::Tex1YPos, true) : 0.0;
        if (tx != 0.0 || ty != 0.0)
            gl->Translatef(static_cast<float>(tx), static_cast<float>(ty), 0.0f);
        if (state && state->GetAttribute(attr::TexRot, true) != 0.0)
            gl->Rotatef(static_cast<float>(state->GetAttribute(attr::TexRot, true)), 0.0f, 0.0f, 1.0f);
        const double sx = state ? state->GetAttribute(attr::TexXScale, true) : 1.0;
        const double sy = state ? state->GetAttribute(attr::TexYScale, true) : 1.0;
        if (sx != 1.0 || sy != 1.0)
            gl->Scalef(static_cast<float>(sx), static_cast<float>(sy), 1.0f);
        gl->MatrixMode(GL_MODELVIEW);
    }
    if (stateNumber & 2) {
        gl->Disable(target, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Disable(GL_ALPHA_TEST, nullptr);
        gl->MatrixMode(GL_TEXTURE);
        gl->LoadIdentity();
        gl->MatrixMode(GL_MODELVIEW);
    }
}

void C2DObjectPrimitive::BeginTextureDraw(bool begin, float alpha)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const unsigned target = GetTextureTarget();
    if (begin) {
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Color4f(1.0f, 1.0f, 1.0f, alpha);
        gl->Enable(target, nullptr);
        return;
    }
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Disable(GL_TEXTURE_RECTANGLE, nullptr);
    gl->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl->Disable(GL_LIGHTING, nullptr);
}

// ---------------------------------------------------------------------------
// The quad

void C2DObjectPrimitive::SetupQuadStencil(CGL* gl, bool* stencilWasOn)
{
    const bool mask = CPrimitive::IsMaskObject();
    const uint32_t group = m_nMaskGroup;
    const bool modeOne = IsMaskingMode1();
    const bool interlace = m_bStencilInterlaced;
    *stencilWasOn = gl->IsEnabled(GL_STENCIL_TEST) != 0;
    if (modeOne) {
        if (mask) {
            gl->Enable(GL_STENCIL_TEST, nullptr);
            if (interlace && group != 0) {
                gl->StencilFunc(GL_NOTEQUAL, 0xFF, 0xFF);
                gl->StencilMask(group);
                gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            } else if (interlace) {
                gl->StencilFunc(GL_NOTEQUAL, 1, 1);
                gl->StencilMask(1);
                gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            } else if (group != 0) {
                gl->StencilFunc(GL_EQUAL, static_cast<int>(group), 1);
                gl->StencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            } else {
                gl->StencilFunc(GL_NOTEQUAL, 1, 1);
                gl->StencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            }
            if (m_bAlphaTrimObject) {
                gl->Enable(GL_ALPHA_TEST, nullptr);
                gl->AlphaFunc(GL_GREATER, static_cast<float>(GetAlphaTrim()));
            } else {
                gl->AlphaFunc(GL_ALWAYS, 0.0f);
                gl->Disable(GL_ALPHA_TEST, nullptr);
            }
        } else if (group != 0) {
            gl->StencilMask(0xFF);
            gl->Enable(GL_STENCIL_TEST, nullptr);
            if (m_bMaskInside)
                gl->StencilFunc(GL_EQUAL, static_cast<int>(group), interlace ? 0xFF : group);
            else
                gl->StencilFunc(GL_NOTEQUAL, static_cast<int>(group), group);
            gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else if (interlace) {
            gl->StencilMask(0xFF);
            gl->Enable(GL_STENCIL_TEST, nullptr);
            gl->StencilFunc(GL_NOTEQUAL, 0xFF, 1);
            gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    }
    const bool plainInterlaced = modeOne && !mask && group == 0 && interlace;
    if ((mask || group == 0) && !plainInterlaced)
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<int>(GL_MODULATE));
}

void C2DObjectPrimitive::RestoreQuadStencil(CGL* gl, bool stencilWasOn)
{
    if (!IsMaskingMode1())
        return;
    const uint32_t group = m_nMaskGroup;
    if (CPrimitive::IsMaskObject()) {
        gl->StencilMask(0xFF);
        if (m_bStencilInterlaced) {
            gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            gl->StencilFunc(GL_NOTEQUAL, 1, 0xFF);
        } else if (group != 0 && !stencilWasOn) {
            gl->Disable(GL_STENCIL_TEST, nullptr);
        } else {
            gl->StencilFunc(GL_NOTEQUAL, 1, 1);
            gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
        if (m_bAlphaTrimObject)
            gl->Disable(GL_ALPHA_TEST, nullptr);
    } else if (group != 0) {
        gl->Disable(GL_STENCIL_TEST, nullptr);
    }
}

// An image of an old record is a quad one unit high under its node,
// as wide as the texture's aspect, hanging below the origin; u and v are
// the far texture coordinates. Closes the Begin of the caller.
void C2DObjectPrimitive::DrawLegacyQuad(CGL* gl, float u, float v)
{
    double aspect = 1.0;
    if (m_pPixels && m_pPixels->nTexHeight > 0) {
        aspect = static_cast<double>(m_pPixels->nTexWidth) / m_pPixels->nTexHeight;
    } else {
        int w = 0, h = 0;
        gl->GetTexLevelParameteriv(GetTextureTarget(), 0, GL_TEXTURE_WIDTH, &w);
        gl->GetTexLevelParameteriv(GetTextureTarget(), 0, GL_TEXTURE_HEIGHT, &h);
        if (h > 0)
            aspect = static_cast<double>(w) / h;
    }
    const float a = static_cast<float>(aspect / 2.0);
    gl->TexCoord3f(0.0f, 0.0f, 0.0f);
    gl->Vertex3f(-a, 0.0f, 0.0f);
    gl->TexCoord3f(0.0f, v, 0.0f);
    gl->Vertex3f(-a, -1.0f, 0.0f);
    gl->TexCoord3f(u, v, 0.0f);
    gl->Vertex3f(a, -1.0f, 0.0f);
    gl->TexCoord3f(u, 0.0f, 0.0f);
    gl->Vertex3f(a, 0.0f, 0.0f);
    gl->End();
}

void C2DObjectPrimitive::DrawQuadGeometry(CGL* gl)
{
    gl->Begin(GL_QUADS);
    if (m_bLegacyRecord) {
        DrawLegacyQuad(gl, static_cast<float>(m_dTexU), static_cast<float>(m_dTexV));
        return;
    }
    const float w = static_cast<float>(GetDisplayWidth());
    const float h = static_cast<float>(m_dQuadHeight);
    const float extents[6] = {-w / 2, w / 2, -h / 2, h / 2, 0.005f, 0.005f};
    SetExtents(extents);
    int texW = 0, texH = 0;
    if (m_pPixels) {
        texW = m_pPixels->nTexWidth;
        texH = m_pPixels->nTexHeight;
    } else {
        gl->GetTexLevelParameteriv(GetTextureTarget(), 0, GL_TEXTURE_WIDTH, &texW);
        gl->GetTexLevelParameteriv(GetTextureTarget(), 0, GL_TEXTURE_HEIGHT, &texH);
    }
    const float s0 = texW > 0 ? 0.5f / static_cast<float>(texW) : 0.0f;
    const float t0 = texH > 0 ? 0.5f / static_cast<float>(texH) : 0.0f;
    const float u = static_cast<float>(m_dTexU);
    const float v = static_cast<float>(m_dTexV);
    // Rows to flip are stored bottom row first, so the top edge takes the
    // far end of the texture, as in the content draw.
    const bool flip = NeedsRowFlip();
    const float top = flip ? v - t0 : t0;
    const float bottom = flip ? t0 : v - t0;
    static const float kNormal[3] = {0.0f, 0.0f, 1.0f};
    gl->Normal3fv(kNormal);
    gl->TexCoord2f(s0, top);
    gl->Vertex3f(-w / 2, h / 2, 0.0f);
    gl->Normal3fv(kNormal);
    gl->TexCoord2f(s0, bottom);
    gl->Vertex3f(-w / 2, -h / 2, 0.0f);
    gl->Normal3fv(kNormal);
    gl->TexCoord2f(u - s0, bottom);
    gl->Vertex3f(w / 2, -h / 2, 0.0f);
    gl->Normal3fv(kNormal);
    gl->TexCoord2f(u - s0, top);
    gl->Vertex3f(w / 2, h / 2, 0.0f);
    gl->End();
}

void C2DObjectPrimitive::DrawLodPasses(CGL* gl, CAnimationState* state, bool mipmap)
{
    const double b = state ? state->GetAttribute(attr::LODBias, true) * 0.01 : 0.0;
    const double o = state ? (100.0 - state->GetAttribute(attr::Transparency, true)) * 0.01 : 1.0;
    CNode* node = GetOwnerNode();
    const double alpha = o * (node ? GetCumulativeOpacity(node->GetParent(), nullptr) : 1.0);

    if (b == 0.0) {
        gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        DrawQuadGeometry(gl);
        return;
    }
    if (!mipmap) {
        gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
        DrawQuadGeometry(gl);
        return;
    }
    // Two passes blend the two mip levels around the bias.
    const double i = std::trunc(b);
    const double f = b - i;
    const bool playable = m_bPlayable;
    struct Pass
    {
        double alpha;
        int offset;
    } passes[2];
    if (playable && f > 0.0) {
        const double k = 1.0 / (1.0 - f);
        const double a1 = (1.0 - (1.0 - f) * std::sqrt(k * (k - 4.0 * f * alpha))) / (2.0 * f);
        const double a2 = f * k * a1;
        passes[0] = {a2, 1};
        passes[1] = {a1, 0};
    } else if (playable) {
        const double a1 = alpha;
        const double a2 = f * alpha / (1.0 - f);
        passes[0] = {a2, 1};
        passes[1] = {a1, 0};
    } else {
        const double a1 = (1.0 - f) * alpha / (1.0 - f * alpha);
        const double a2 = f * alpha;
        passes[0] = {a1, 0};
        passes[1] = {a2, 1};
    }
    for (const Pass& pass : passes) {
        gl->Color4f(m_fTint[0], m_fTint[1], m_fTint[2], static_cast<float>(pass.alpha));
        gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, static_cast<int>(i) + pass.offset);
        const int level = static_cast<int>(std::trunc(b + pass.offset + 1.0));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        DrawQuadGeometry(gl);
    }
}

void C2DObjectPrimitive::DrawQuad(uint32_t* listName, bool compile, CAnimationState* state)
{
    if ((!m_pPixels && TextureNameInUse() == 0) || !GetOwnerNode())
        return;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const bool compiling = compile && listName;
    if (compiling) {
        if (*listName == 0)
            *listName = gl->GenLists(1);
        if (*listName != 0)
            gl->NewList(*listName, GL_COMPILE);
    }
    const unsigned target = GetTextureTarget();
    if (const uint32_t name = TextureNameInUse())
        gl->BindTexture(target, name);
    bool stencilWasOn = false;
    SetupQuadStencil(gl, &stencilWasOn);
    ApplyImageFilter(gl);
    const CTexFilter filter(static_cast<unsigned>(GetIntProperty(false)));
    DrawLodPasses(gl, state, filter.IsMipmap(0));
    gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    RestoreQuadStencil(gl, stencilWasOn);
    if (compiling && *listName != 0)
        gl->EndList();
    m_bRebuild = false;
}

// ---------------------------------------------------------------------------
// Drawn as a background

void C2DObjectPrimitive::RenderAsBackground(float x, float y, float width, float height, int32_t targetWidth,
                                            int32_t targetHeight)
{
    if (!m_bShown)
        return;
    orvia::Objects2dLog(1, "Scene", "Render file-based bkg (%s) Origin (%.2f,%.2f) Size (%.2f,%.2f)",
                        m_strPathA.c_str(), x, y, width, height);
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const TexParams params = MakeTexParams();
    TexInfo info;
    orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, m_strPath, m_bRGBOrder ? orvia::kTexRGBOrder : 0, &params);
    if (info.nWidth > 0 && info.nHeight > 0)
        m_bFlipRows = (info.nFlags & orvia::kTexTopDown) == 0;
    double texWidth = info.nTexWidth;
    double texHeight = info.nTexHeight;
    if (texWidth == 0 || texHeight == 0) {
        texWidth = m_dTexU != 0.0 ? std::round(m_nWidth / m_dTexU) : 0.0;
        texHeight = m_dTexV != 0.0 ? std::round(m_nHeight / m_dTexV) : 0.0;
    }
    const uint32_t name = TextureNameInUse();
    if (name == 0 || !gl->IsTexture(name))
        return;
    if (info.nWidth > 0) {
        const bool rect = (info.nFlags & orvia::kTexRectangle) != 0;
        const bool exact = (info.nFlags & orvia::kTexExactSize) != 0;
        if (rect != m_bRectTexture || exact != m_bNonPow2) {
            gl->Disable(GetTextureTarget(), nullptr);
            m_bRectTexture = rect;
            m_bNonPow2 = exact;
            gl->Enable(GetTextureTarget(), nullptr);
        }
    }
    const unsigned target = GetTextureTarget();
    gl->ActiveTexture(GL_TEXTURE0);
    gl->BindTexture(target, name);
    ApplyImageFilter(gl);

    const double p = m_dPixelAspect;
    if (m_nFitMode == 1 && targetWidth > 0 && targetHeight > 0) {
        const double w2 = (width / targetWidth) * m_dTexU * m_dScaleX * texWidth * p;
        const double h2 = (height / targetHeight) * m_dTexV * m_dScaleY * texHeight;
        x += static_cast<float>((width - w2) * 0.5);
        y += static_cast<float>((height - h2) * 0.5);
        width = static_cast<float>(w2);
        height = static_cast<float>(h2);
    } else if (m_nFitMode == 3) {
        width = static_cast<float>(width * m_dScaleX * p);
        height = static_cast<float>(height * m_dScaleY);
    }
    if (CPrimitive::IsMaskObject() && IsMaskingMode1()) {
        gl->Enable(GL_STENCIL_TEST, nullptr);
        gl->StencilFunc(GL_ALWAYS, 1, 1);
        gl->StencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    }
    float du = texWidth > 0 ? static_cast<float>(1.0 / texWidth) : 0.0f;
    float dv = texHeight > 0 ? static_cast<float>(1.0 / texHeight) : 0.0f;
    if (m_bRectTexture) {
        int w = 0, h = 0;
        gl->GetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &w);
        gl->GetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &h);
        if (target == GL_TEXTURE_RECTANGLE) {
            m_dTexU = w;
            m_dTexV = h;
        }
        du = 0.0f;
        dv = 0.0f;
    }
    const float u = static_cast<float>(m_dTexU);
    const float v = static_cast<float>(m_dTexV);
    gl->MatrixMode(GL_TEXTURE);
    gl->LoadIdentity();
    gl->MatrixMode(GL_MODELVIEW);
    const bool flip = m_bFlipRows;
    gl->Begin(GL_QUADS);
    gl->TexCoord2f(du, flip ? v - dv : dv);
    gl->Vertex3f(x, y, 0.0f);
    gl->TexCoord2f(du, flip ? dv : v - dv);
    gl->Vertex3f(x, y + height, 0.0f);
    gl->TexCoord2f(u - du, flip ? dv : v - dv);
    gl->Vertex3f(x + width, y + height, 0.0f);
    gl->TexCoord2f(u - du, flip ? v - dv : dv);
    gl->Vertex3f(x + width, y, 0.0f);
    gl->End();
}

void C2DObjectPrimitive::RenderBackgroundFaded(CAnimationState* state, float x, float y, float width, float height,
                                               int32_t targetWidth, int32_t targetHeight)
{
    if (!m_bShown)
        return;
    const float alpha =
        state ? static_cast<float>((100.0 - state->GetAttribute(attr::Transparency, true)) * 0.01) : 1.0f;
    if (m_nFitMode == 3)
        SetGLRenderState(4, state);
    else
        BeginTextureDraw(true, alpha);
    RenderAsBackground(x, y, width, height, targetWidth, targetHeight);
    if (m_nFitMode == 3)
        SetGLRenderState(2, state);
    else
        BeginTextureDraw(false);
}

void C2DObjectPrimitive::RenderBackgroundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                              int32_t targetWidth, int32_t targetHeight)
{
    try {
        if (CGL* gl = GL(ContextTypeCurrent))
            gl->Enable(GetTextureTarget(), nullptr);
        RenderAsBackground(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                           static_cast<float>(bottom - top), targetWidth, targetHeight);
    } catch (...) {
        orvia::Objects2dLog(15, "Textures", "Exception drawing background %s", m_strPathA.c_str());
    }
}
