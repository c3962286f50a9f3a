// The full content draw of a 2D image (the framework's draw path): colour,
// material and texture-coordinate generation of the node's state, the
// per-surface texture transform with a half-texel inset, the stencil of the
// mask options, the level-of-detail passes and the anti-aliased outline of
// the same texture around the quad.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "objects2d/Objects2dLog.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cfloat>
#include <cmath>

namespace attr = orvia::attr;

namespace {

// Both faces are drawn as lines: a filled draw comes out as outlines.
bool PolygonModeIsLine(CGL* gl)
{
    int mode[2] = {0, 0};
    gl->GetIntegerv(GL_POLYGON_MODE, mode);
    return mode[0] == GL_LINE && mode[1] == GL_LINE;
}

// Surface 0, texture 0 of the per-surface texture attributes.
constexpr int32_t kSurfaceTexture = 2010;
constexpr int32_t kTexScaleX = kSurfaceTexture + 0;
constexpr int32_t kTexScaleY = kSurfaceTexture + 1;
constexpr int32_t kTexOffsetX = kSurfaceTexture + 2;
constexpr int32_t kTexOffsetY = kSurfaceTexture + 3;
constexpr int32_t kTexRotate = kSurfaceTexture + 4;
constexpr int32_t kTexCenterX = kSurfaceTexture + 6;
constexpr int32_t kTexCenterY = kSurfaceTexture + 7;

// A per-surface texture attribute of the state: its value when the state
// holds it, else the attribute's own default (1 for the scales), so that a
// state made without an owner never collapses the texture to a point.
double SurfaceValue(const CAnimationState& state, int32_t id)
{
    if (state.GetAttributeMap().HasAttribute(id))
        return state.GetAttribute(id, true);
    return attr::SurfaceTextureDefault(id);
}

} // namespace

// ---------------------------------------------------------------------------
// Colour of the draw

std::array<float, 4> C2DObjectPrimitive::ContentColour(CAnimationState* state)
{
    double alpha = 1.0;
    if (m_bUseTransparency)
        alpha = (100.0 - std::trunc(GetAttributeValue(state, attr::Transparency, 0.0))) * 0.01;
    if (CNode* node = GetOwnerNode())
        alpha *= GetCumulativeOpacity(node->GetParent(), nullptr);
    std::array<float, 4> colour = {m_fTint[0], m_fTint[1], m_fTint[2], static_cast<float>(alpha)};
    if (state && m_bAnimatedColour) {
        const auto packed = static_cast<uint32_t>(GetAttributeValue(state, attr::RGBADiffuse, 16777215.0));
        colour[0] = static_cast<float>(packed & 0xFF) / 255.0f;
        colour[1] = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
        colour[2] = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
    }
    return colour;
}

void C2DObjectPrimitive::ApplyContentColour(CGL* gl, CAnimationState* state)
{
    const std::array<float, 4> colour = ContentColour(state);
    gl->Color4fv(colour.data());
    if (!m_bMaterial)
        return;
    static const float kEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gl->Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour.data());
    gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour.data());
    gl->Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour.data());
    gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS,
                  static_cast<float>(std::trunc(GetAttributeValue(state, attr::Shine, 0.0))));
    gl->Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, kEmission);
    gl->ShadeModel(GL_SMOOTH);
}

void C2DObjectPrimitive::ApplyTexGen(CGL* gl)
{
    const uint32_t mode = GetTexGenMode();
    if (mode == 0) {
        gl->Disable(GL_TEXTURE_GEN_S, nullptr);
        gl->Disable(GL_TEXTURE_GEN_T, nullptr);
        return;
    }
    gl->TexGeni(GL_S, GL_TEXTURE_GEN_MODE, static_cast<int>(mode));
    gl->TexGeni(GL_T, GL_TEXTURE_GEN_MODE, static_cast<int>(mode));
    gl->Enable(GL_TEXTURE_GEN_S, nullptr);
    gl->Enable(GL_TEXTURE_GEN_T, nullptr);
}

// ---------------------------------------------------------------------------
// Texture matrix

std::pair<int, int> C2DObjectPrimitive::ContentTextureSize(CGL* gl)
{
    int width = 0;
    int height = 0;
    const unsigned target = GetTextureTarget();
    if (m_bRectTexture) {
        gl->GetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        gl->GetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
        m_dTexU = width;
        m_dTexV = height;
    } else if (m_pPixels) {
        width = m_pPixels->nTexWidth;
        height = m_pPixels->nTexHeight;
    } else if (TextureNameInUse() != 0) {
        gl->GetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        gl->GetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    }
    return {width, height};
}

void C2DObjectPrimitive::PushContentTextureMatrix(CGL* gl, CAnimationState* state)
{
    gl->MatrixMode(GL_TEXTURE);
    gl->PushMatrix();
    gl->LoadIdentity();
    const auto [width, height] = ContentTextureSize(gl);
    const double du = width > 0 ? 0.5 / width : 0.0;
    const double dv = height > 0 ? 0.5 / height : 0.0;
    // The quad's texture coordinates run 0..1; they are mapped onto
    // du .. U - du (and dv .. V - dv) so that the edge samples fall on the
    // centres of the outer texels and never pull in the opposite edge through
    // the repeat wrap. The translation is applied after the scale (GL
    // multiplies on the right), which keeps the inset exactly half a texel
    // whatever part of the texture the image covers.
    gl->Translatef(static_cast<float>(du), static_cast<float>(dv), 0.0f);
    gl->Scalef(static_cast<float>(m_dTexU - 2.0 * du), static_cast<float>(m_dTexV - 2.0 * dv), 1.0f);
    if (state) {
        const double tx = state->GetAttribute(attr::Tex1XPos, true) + SurfaceValue(*state, kTexOffsetX);
        const double ty = state->GetAttribute(attr::Tex1YPos, true) + SurfaceValue(*state, kTexOffsetY);
        if (tx != 0.0 || ty != 0.0)
            gl->Translatef(static_cast<float>(tx), static_cast<float>(ty), 0.0f);
        const double cx = SurfaceValue(*state, kTexCenterX);
        const double cy = SurfaceValue(*state, kTexCenterY);
        const bool centred = cx != 0.0 || cy != 0.0;
        if (centred)
            gl->Translatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
        const double rotation = state->GetAttribute(attr::TexRot, true) + SurfaceValue(*state, kTexRotate);
        gl->Rotatef(static_cast<float>(rotation), 0.0f, 0.0f, 1.0f);
        const double sx = state->GetAttribute(attr::TexXScale, true) * SurfaceValue(*state, kTexScaleX);
        const double sy = state->GetAttribute(attr::TexYScale, true) * SurfaceValue(*state, kTexScaleY);
        if (sx != 1.0 || sy != 1.0)
            gl->Scalef(static_cast<float>(sx), static_cast<float>(sy), 1.0f);
        if (centred)
            gl->Translatef(static_cast<float>(-cx), static_cast<float>(-cy), 0.0f);
    }
    gl->MatrixMode(GL_MODELVIEW);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<int>(GL_MODULATE));
}

// ---------------------------------------------------------------------------
// Geometry

void C2DObjectPrimitive::DrawContentGeometry(CGL* gl, unsigned mode)
{
    gl->Begin(mode);
    if (m_bLegacyRecord) {
        DrawLegacyQuad(gl, 1.0f, 1.0f);
        return;
    }
    const float extents[6] = {m_Corners[1][0], m_Corners[3][0], m_Corners[1][1], m_Corners[3][1], 0.005f, 0.005f};
    SetExtents(extents);
    const bool flip = NeedsRowFlip();
    const float t0 = flip ? 0.0f : 1.0f;
    const float t1 = flip ? 1.0f : 0.0f;
    const float coords[4][2] = {{0.0f, t1}, {0.0f, t0}, {1.0f, t0}, {1.0f, t1}};
    static const float kNormal[3] = {0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        gl->Normal3fv(kNormal);
        gl->TexCoord2f(coords[i][0], coords[i][1]);
        gl->Vertex3f(m_Corners[i][0], m_Corners[i][1], m_Corners[i][2]);
    }
    gl->End();
}

void C2DObjectPrimitive::DrawContentPasses(CGL* gl, CAnimationState* state, bool mipmap)
{
    const double bias = GetAttributeValue(state, attr::LODBias, 0.0) * 0.01;
    if (bias == 0.0 || !mipmap) {
        if (bias == 0.0) {
            gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
            gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        }
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(m_nWrap));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(m_nWrap));
        DrawContentGeometry(gl, GL_QUADS);
        return;
    }
    // Two passes around the bias: the first one level coarser when the
    // scene is not playable, the second the other way round.
    const int first = m_bPlayable ? 0 : 1;
    for (const int extra : {first, 1 - first}) {
        ApplyContentColour(gl, state);
        gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, static_cast<int>(std::trunc(bias)) + extra);
        const int level = static_cast<int>(std::trunc(extra + bias + 1.0));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(m_nWrap));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(m_nWrap));
        DrawContentGeometry(gl, GL_QUADS);
    }
}

double C2DObjectPrimitive::GetFacing(CGL* gl, CAnimationState* state) const
{
    float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl->GetFloatv(GL_MODELVIEW_MATRIX, model);
    gl->GetFloatv(GL_PROJECTION_MATRIX, projection);
    // The corners in normalised device coordinates (column-major matrices).
    std::array<std::array<double, 2>, 4> ndc{};
    for (size_t i = 0; i < 4; ++i) {
        const double v[4] = {m_Corners[i][0], m_Corners[i][1], m_Corners[i][2], 1.0};
        double eye[4] = {};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                eye[r] += model[c * 4 + r] * v[c];
        double clip[4] = {};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                clip[r] += projection[c * 4 + r] * eye[c];
        // A corner behind the eye has no screen winding.
        if (!(clip[3] > 0.0))
            return 0.0;
        ndc[i] = {clip[0] / clip[3], clip[1] / clip[3]};
    }
    double area = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const auto& a = ndc[i];
        const auto& b = ndc[(i + 1) % 4];
        area += a[0] * b[1] - b[0] * a[1];
    }
    // The corners run counter-clockwise seen from the front of the quad.
    return GetEffectiveFrontFace(state) == GL_CW ? -area : area;
}

void C2DObjectPrimitive::DrawContentOutline(CGL* gl, CAnimationState* state)
{
    // A quad drawn in line mode is its own outline: a second one would
    // double it with the border width.
    if (CPrimitive::IsMaskObject() || m_bQuadDrawnAsOutline)
        return;
    // The outline of a side that culling hides is not drawn either.
    const uint32_t cull = GetCullMode();
    if (cull == GL_FRONT || cull == GL_BACK) {
        const double facing = GetFacing(gl, state);
        if ((cull == GL_FRONT && facing > 0.0) || (cull == GL_BACK && facing < 0.0))
            return;
    }
    const double width = GetBorderWidth();
    if (!(width >= static_cast<double>(FLT_EPSILON)))
        return;
    gl->Enable(GL_LINE_SMOOTH, nullptr);
    gl->LineWidth(static_cast<float>(width));
    const bool depthOff = GetPolygonOffset();
    if (depthOff)
        gl->DepthMask(0);
    DrawContentGeometry(gl, GL_LINE_LOOP);
    gl->Disable(GL_LINE_SMOOTH, nullptr);
    if (depthOff)
        gl->DepthMask(GetDepthWrite() ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The draw

bool C2DObjectPrimitive::DrawContentEffect(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_pEffect || !m_pEffect->IsActive() || m_bLegacyRecord)
        return false;
    CSceneGraph* scene = GetSceneGraph();
    if (scene && (scene->GetPlayStateWord() & 0x3u) != 0)
        field = 0;
    int32_t clamped = frame ? *frame : 0;
    CPrimitive* parent = GetParentPrimitive();
    CNode* node = GetOwnerNode();
    if (frame && parent && node && parent->GetTypeId() == orvia::ptype::Media && clamped > node->GetEndFrame())
        clamped = node->GetEndFrame();
    return m_pEffect->Render(state, frame ? &clamped : nullptr, field);
}

bool C2DObjectPrimitive::DrawImageContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    const uint32_t name = TextureNameInUse();
    if (!m_pPixels && name == 0)
        return true;
    if (DrawContentEffect(state, frame, field))
        return true;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return true;
    const unsigned target = GetTextureTarget();
    gl->ActiveTexture(GL_TEXTURE0);
    if (DrawsPicture()) {
        gl->Enable(target, nullptr);
        if (name != 0)
            gl->BindTexture(target, name);
    } else {
        gl->Disable(target, nullptr);
    }
    // Without the render order's polygon offset the push-back becomes a
    // slope factor (the fill itself is switched on by SetupTextureState).
    if (GetOwnerNode() && !GetPolygonOffset())
        gl->PolygonOffset(GetPushBack() * 50.0f, -1.0f);
    ApplyContentColour(gl, state);
    ApplyTexGen(gl);
    PushContentTextureMatrix(gl, state);
    Transform(state, frame ? *frame : 0, field, true, true, true, true);

    bool stencilWasOn = false;
    CSceneGraph* scene = GetSceneGraph();
    const bool stencil = scene && scene->GetMaskingMode() < 4;
    if (stencil)
        SetupQuadStencil(gl, &stencilWasOn);
    ApplyImageFilter(gl);
    const CTexFilter filter(static_cast<unsigned>(GetIntProperty(false)));
    m_bQuadDrawnAsOutline = PolygonModeIsLine(gl);
    DrawContentPasses(gl, state, filter.IsMipmap(0));
    gl->TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    DrawContentOutline(gl, state);
    if (stencil)
        RestoreQuadStencil(gl, stencilWasOn);
    gl->MatrixMode(GL_TEXTURE);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    return true;
}

// ---------------------------------------------------------------------------
// Polygon state around the framework's draw

bool C2DObjectPrimitive::SetupTextureState(bool begin)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return true;
    if (!begin) {
        gl->Disable(GL_POLYGON_OFFSET_FILL, nullptr);
        gl->Disable(GL_TEXTURE_RECTANGLE, nullptr);
        return true;
    }
    gl->Enable(GL_POLYGON_OFFSET_FILL, nullptr);
    if (GetPolygonOffset())
        gl->PolygonOffset(1.0f, GetPushBack());
    gl->Disable(GL_TEXTURE_RECTANGLE, nullptr);
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->ActiveTexture(GL_TEXTURE0);
    gl->Disable(GL_TEXTURE_GEN_S, nullptr);
    gl->Disable(GL_TEXTURE_GEN_T, nullptr);
    return true;
}

// ---------------------------------------------------------------------------
// Mask stencil around the framework's draw

namespace {

constexpr unsigned kGLZero = 0;
constexpr unsigned kGLOne = 1;
constexpr unsigned kColourStencilDepthBits = 0x4500;
constexpr unsigned kColourBufferBit = 0x4000;

} // namespace

void C2DObjectPrimitive::BeginAlphaTrim(CGL* gl)
{
    gl->Enable(GL_ALPHA_TEST, nullptr);
    gl->AlphaFunc(GL_GREATER, static_cast<float>(GetAlphaTrim()));
}

void C2DObjectPrimitive::BeginMaskStencil(CGL* gl)
{
    const int32_t ref = GetStencilRef();
    const unsigned mask = GetStencilMask();
    const bool firstPass = GetMaskPass() == 0;
    const bool grouped = m_nMaskGroup != 0;
    const bool interlace = m_bStencilInterlaced;
    const bool playable = m_bPlayable;
    // The mask's own colour stays out of the picture while it only marks the stencil.
    const auto markOnly = [&] {
        gl->StencilFunc(GL_GREATER, ref, mask);
        gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        gl->ColorMask(0, 0, 0, 0);
    };
    const auto testOnly = [&](unsigned function) {
        gl->StencilFunc(function, ref, mask);
        gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    };
    if (!m_bSoftMask) {
        if (!playable && grouped) {
            if (firstPass)
                markOnly();
            else if (interlace)
                testOnly(GL_GEQUAL);
            else
                gl->Disable(GL_STENCIL_TEST, nullptr);
        } else if (!playable) {
            if (interlace)
                testOnly(GL_GEQUAL);
            else
                gl->Disable(GL_STENCIL_TEST, nullptr);
            gl->BlendFuncSeparate(GL_SRC_ALPHA, kGLZero, kGLOne, kGLZero);
        } else {
            gl->StencilFunc(GL_GREATER, ref, mask);
            gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
    } else {
        if (playable || grouped) {
            if (firstPass)
                markOnly();
            else
                testOnly(GL_EQUAL);
        }
        if (GetMaskPass() == 1)
            gl->BlendFunc(kGLZero, m_bMaskInside ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA);
    }
    if (m_bAlphaTrimObject)
        BeginAlphaTrim(gl);
}

bool C2DObjectPrimitive::SetupMaskStencil(bool begin)
{
    if (IsMaskingMode1())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return false;
    if (!CPrimitive::IsMaskObject()) {
        if (!m_bAlphaTrimObject)
            return CPrimitive::SetupMaskStencil(begin);
        if (begin) {
            const bool result = CPrimitive::SetupMaskStencil(true);
            gl->PushAttrib(kColourBufferBit);
            BeginAlphaTrim(gl);
            return result;
        }
        gl->PopAttrib();
        return CPrimitive::SetupMaskStencil(false);
    }
    if (begin) {
        gl->PushAttrib(kColourStencilDepthBits);
        BeginMaskStencil(gl);
        return true;
    }
    // A soft mask, or a grouped mask while the scene is not playable, draws
    // in two passes: the first marks, the second tests.
    if (m_bSoftMask || (m_nMaskGroup != 0 && !m_bPlayable)) {
        if (GetMaskPass() == 0)
            NextMaskPass();
        else
            ResetMaskPass();
    }
    gl->PopAttrib();
    return true;
}
