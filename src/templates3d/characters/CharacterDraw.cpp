// CCharacterPrimitive: drawing. The framework's own-draw hook draws the
// character from its vertex buffer (DrawContent); without a buffer the
// immediate draw takes over (Render, the lit road through DrawLitMesh).
// DrawVertexBuffer draws the buffer's index groups one surface at a time,
// binding each surface's texture layers on units 0 to 3, and the smoothing
// outline of a flat glyph.

#include "templates3d/characters/CharacterPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "render/3DTextVBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/template/Template3D.h"

#include <array>

namespace {

constexpr int32_t kTextureUnits = 4;
constexpr float kOutlinePushBack = -1e-7f;
constexpr int32_t kMultisampleOn = 0;
constexpr int32_t kMultisampleFollowOutput = 1;
constexpr int32_t kBlendStateWord = 2;

CGL* DrawGL()
{
    return GL(ContextTypeCurrent);
}

double TransparencyOf(CAnimationState* state)
{
    return state ? state->GetAttribute(orvia::attr::Transparency, true) : 0.0;
}

bool OutputMultisamples(const CPrimitive& primitive)
{
    const orvia::ISceneOutput* output = primitive.GetFrameBuffer();
    return output && output->IsMultisampled();
}

// Keeps the alphas of the three surfaces' materials and scales them by an
// opacity for one draw.
class MaterialAlphas
{
public:
    MaterialAlphas(orvia::CharacterSurfaces& surfaces, double transparency) : m_surfaces(surfaces)
    {
        m_active = transparency != 0.0;
        if (!m_active)
            return;
        const float opacity = static_cast<float>((100.0 - transparency) * 0.01);
        for (int32_t s = 0; s < orvia::CharacterSurfaces::kSurfaceCount; ++s) {
            orvia::SurfaceLayer* layer = m_surfaces.Surface(s);
            m_kept[static_cast<std::size_t>(s)] = layer->diffuse[3];
            layer->diffuse[3] *= opacity;
            layer->ambient[3] *= opacity;
            layer->specular[3] *= opacity;
        }
    }
    ~MaterialAlphas()
    {
        if (!m_active)
            return;
        for (int32_t s = 0; s < orvia::CharacterSurfaces::kSurfaceCount; ++s) {
            orvia::SurfaceLayer* layer = m_surfaces.Surface(s);
            const float kept = m_kept[static_cast<std::size_t>(s)];
            layer->diffuse[3] = layer->ambient[3] = layer->specular[3] = kept;
        }
    }
    MaterialAlphas(const MaterialAlphas&) = delete;
    MaterialAlphas& operator=(const MaterialAlphas&) = delete;

private:
    orvia::CharacterSurfaces& m_surfaces;
    std::array<float, orvia::CharacterSurfaces::kSurfaceCount> m_kept{};
    bool m_active = false;
};

} // namespace

bool CCharacterPrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_pVBO) {
        if (m_CharObject.GetMeshElementCount() > 0)
            Render(state, frame, field);
        return true;
    }
    if (m_bGeometryPending || !state)
        return true;
    CGL* gl = DrawGL();
    const int32_t frameNumber = frame ? *frame : 0;
    if (C3DTemplate* owner = FindTemplate()) {
        // Characters of a template whose elements animate on their own,
        // drawn by the scene one by one, are left out outside its frame and
        // at a type-on visibility of 0.
        if (owner->IsAnimateElements() && !owner->IsDrawingItsGlyphs()) {
            if (owner->ClipsCharactersAtFrame() && IsClipped(state, *owner, false))
                return true;
            if (m_dVisibility == 0.0)
                return true;
        }
        gl->MatrixMode(GL_MODELVIEW);
        Transform(state, frameNumber, field, true, true, true, true);
        SetLighting(owner->GetLighting());
    } else {
        Transform(state, frameNumber, field, true, true, true, true);
    }
    const float s = static_cast<float>(m_CharObject.GetScaleValue(true));
    gl->Scalef(s, s, 1.0f);
    DrawVertexBuffer(state, frame, field);
    if (m_pMovie && (field == 0 || field == 1))
        m_pMovie->AdvanceFrame();
    return true;
}

void CCharacterPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (m_bGeometryPending || !state)
        return;
    CGL* gl = DrawGL();
    Transform(state, frame ? *frame : 0, field, true, true, true, true);
    gl->LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    if (GetReflectionMapFlag())
        m_DrawParams.SetReflective();
    else if (GetEyeLinearFlag())
        m_DrawParams.SetMasked();
    gl->FrontFace(GL_CCW);
    gl->Enable(GL_NORMALIZE, nullptr);
    gl->Enable(GL_RESCALE_NORMAL, nullptr);
    const double transparency = TransparencyOf(state);
    DrawLitMesh(!m_pVBO && transparency == 0.0, state);
    SetGLRenderState(kBlendStateWord, state);
    if (m_pMovie && (field == 0 || field == 2))
        m_pMovie->AdvanceFrame();
}

void CCharacterPrimitive::DrawLitMesh(bool useDisplayList, CAnimationState* state)
{
    CGL* gl = DrawGL();
    if (useDisplayList && GetWinDL() != 0) {
        gl->CallList(GetWinDL());
        return;
    }
    if (CSceneGraph* scene = GetSceneGraph())
        scene->ApplyBlendMode();
    gl->Enable(GL_DEPTH_TEST, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    if (GetReflectionMapFlag())
        m_DrawParams.SetReflective();
    else
        m_DrawParams.ClearReflective();
    if (GetEyeLinearFlag())
        m_DrawParams.SetMasked();
    else
        m_DrawParams.ClearMasked();
    const MaterialAlphas alphas(m_surfaces, TransparencyOf(state));
    if (m_pVBO) {
        const int32_t frame = GetCurrentFrame();
        DrawVertexBuffer(state, &frame, GetCurrentField());
        return;
    }
    // No buffer: the mesh in immediate mode, in the Face's material.
    const CSVectorArray& vertices = *m_CharObject.GetVerticies();
    const CSVectorArray& normals = *m_CharObject.GetNormals();
    const CMeshTriangleArray& triangles = *m_CharObject.GetTriangles();
    BindLayer(state, 0, 0, nullptr);
    gl->Begin(GL_TRIANGLES);
    for (int32_t t = 0; t < triangles.GetSize(); ++t) {
        const CMeshTriangle& triangle = *triangles.GetElement(t);
        for (int corner = 0; corner < 3; ++corner) {
            const int32_t v = triangle.GetVertexArray()[corner];
            const int32_t n = triangle.GetNormalArray()[corner];
            if (v >= vertices.GetSize())
                continue;
            if (n < normals.GetSize())
                gl->Normal3fv(&normals.GetElement(n)->x);
            gl->Vertex3fv(&vertices.GetElement(v)->x);
        }
    }
    gl->End();
}

bool CCharacterPrimitive::DrawVertexBuffer(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_pVBO)
        return false;
    CGL* gl = DrawGL();
    const C3DTemplate* owner = FindTemplate();
    int32_t renderMode = GL_RENDER;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool selecting = renderMode == GL_SELECT;
    CNode* node = GetOwnerNode();
    if (selecting && node)
        gl->PushName(static_cast<uint32_t>(node->GetId()));

    std::array<orvia::SurfaceLayer*, kTextureUnits> bound{};
    gl->MatrixMode(GL_TEXTURE);
    gl->PushMatrix();
    gl->LoadIdentity();
    // The template's tiling: the character's part of a texture that spans
    // its group (identity when the character shows the whole texture).
    const std::array<float, 8>& tiling = m_BlockTexXform;
    if (tiling[0] != 1.0f || tiling[1] != 1.0f || tiling[2] != 0.0f || tiling[3] != 0.0f) {
        gl->Translatef(tiling[2], tiling[3], 0.0f);
        gl->Scalef(tiling[0], tiling[1], 1.0f);
    }
    gl->MatrixMode(GL_MODELVIEW);

    bool multisampled = false;
    if (owner) {
        const int32_t mode = owner->GetMultisampleMode();
        if (mode == kMultisampleOn || (mode == kMultisampleFollowOutput && OutputMultisamples(*this))) {
            gl->Enable(GL_MULTISAMPLE, nullptr);
            multisampled = true;
        }
    } else {
        multisampled = OutputMultisamples(*this);
    }
    const bool targetDrawing = owner && owner->GetRenderOption();
    const int32_t frameNumber = frame ? *frame : GetCurrentFrame();

    bool drawn = true;
    if (m_bDrawSolid) {
        if (m_pVBO->BindForDrawing() < 0) {
            drawn = false;
        } else {
            const auto& groups = m_pVBO->Groups();
            for (std::size_t g = 0; g < groups.size() && drawn; ++g) {
                const int32_t surface = groups[g].surface;
                if (selecting)
                    gl->LoadName(static_cast<uint32_t>(surface));
                for (int32_t unit = 0; unit < kTextureUnits; ++unit) {
                    orvia::SurfaceLayer* layer = GetActiveLayer(surface, unit);
                    if (layer != bound[static_cast<std::size_t>(unit)] || unit == 0) {
                        gl->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
                        if (!layer || !BindLayer(state, surface, unit, layer)) {
                            gl->Disable(GL_TEXTURE_2D, nullptr);
                            bound[static_cast<std::size_t>(unit)] = nullptr;
                        } else {
                            if (layer->textureType > orvia::SurfaceLayer::kNoTexture)
                                ApplyTextureFilter(unit);
                            bound[static_cast<std::size_t>(unit)] = layer;
                        }
                    }
                    if (GetSurfaceOpacity(state, surface) <= 0.0f) {
                        drawn = false;
                        break;
                    }
                }
                if (drawn)
                    m_pVBO->DrawIndexGroup(frameNumber, field, g);
            }
            m_pVBO->UnbindForDrawing();
        }
    }

    const bool flat = m_bufferBox[5] == m_bufferBox[4];
    if (drawn && !selecting && GetPolygonMode() != GL_POINT && ((m_bDrawOutline && flat) || targetDrawing)) {
        gl->Disable(GL_MULTISAMPLE, nullptr);
        gl->DepthMask(GL_FALSE);
        gl->Enable(GL_LINE_SMOOTH, nullptr);
        gl->LineWidth(1.0f);
        gl->Normalf(0.0f, 0.0f, 1.0f);
        const auto& groups = m_pVBO->Groups();
        const int32_t surface = groups.empty() ? 0 : groups.front().surface;
        for (int32_t unit = 0; unit < kTextureUnits; ++unit) {
            orvia::SurfaceLayer* layer = GetActiveLayer(surface, unit);
            if (layer == bound[static_cast<std::size_t>(unit)] && unit != 0)
                continue;
            gl->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
            if (!layer || !BindLayer(state, surface, unit, layer)) {
                gl->Disable(GL_TEXTURE_2D, nullptr);
                bound[static_cast<std::size_t>(unit)] = nullptr;
            } else {
                bound[static_cast<std::size_t>(unit)] = layer;
            }
        }
        uint32_t format = 0;
        int32_t count = m_pVBO->BindOutline(&format);
        if (format == GL_T4F_V4F)
            count /= 2;
        if (count > 0) {
            gl->Translatef(0.0f, 0.0f, kOutlinePushBack);
            gl->DrawArrays(GL_LINES, 0, count);
        }
        gl->LineWidth(1.0f);
        gl->DepthMask(GL_TRUE);
        gl->Disable(GL_LINE_SMOOTH, nullptr);
        if (multisampled)
            gl->Enable(GL_MULTISAMPLE, nullptr);
        m_pVBO->UnbindOutline();
    }

    if (selecting && node)
        gl->PopName();
    for (int32_t unit = kTextureUnits - 1; unit >= 0; --unit) {
        if (!bound[static_cast<std::size_t>(unit)])
            continue;
        gl->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        gl->ClientActiveTexture(GL_TEXTURE0);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    gl->ActiveTexture(GL_TEXTURE0);
    gl->Disable(GL_TEXTURE_GEN_S, nullptr);
    gl->Disable(GL_TEXTURE_GEN_T, nullptr);
    gl->MatrixMode(GL_TEXTURE);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    return true;
}

void CCharacterPrimitive::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
    (void)state;
    if ((stateNumber & kBlendStateWord) == 0)
        return;
    const CNode* node = GetOwnerNode();
    if (CSceneGraph* scene = node ? node->GetScene() : nullptr)
        scene->ApplyBlendMode();
}

bool CCharacterPrimitive::SetupTextureState(bool enable)
{
    if (enable) {
        CGL* gl = DrawGL();
        gl->Enable(GL_COLOR_MATERIAL, nullptr);
        gl->Enable(GL_NORMALIZE, nullptr);
    }
    return true;
}

bool CCharacterPrimitive::SetRenderTarget(int32_t layer)
{
    if (!CPrimitive::SetRenderTarget(layer))
        return false;
    DeleteDisplayList();
    return true;
}
