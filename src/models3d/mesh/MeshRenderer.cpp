#include "models3d/mesh/MeshRenderer.h"

#include "gl/CGL.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "gl/math/FloatMatrixFunctions.h"
#include "models3d/mesh/MeshDrawHost.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelDrawing.h"
#include "models3d/ports/MovieLayers.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr int kTextureUnits = 4;
constexpr float kPolygonOffsetFactor = 1.0f;
constexpr uint32_t kFullStencilMask = 0xFF;

// Fields on which a frame's movies move on: the whole frame (0) and its
// second field (2), never its first (1).
bool AdvancesMovies(int32_t field)
{
    return field == 0 || field == 2;
}

} // namespace

MeshRenderer::MeshRenderer(const MeshModel& model, IMeshDrawHost& host, const MeshRenderSettings& settings)
    : m_model(model), m_host(host), m_settings(settings)
{
}

bool MeshRenderer::StencilMasking() const
{
    return m_host.OutputMode() == IMeshDrawHost::kStencilOutputMode && m_settings.stencilReference != 0;
}

bool MeshRenderer::SetRenderState(bool begin)
{
    CGL& gl = *GL(ContextTypeCurrent);
    if (begin) {
        if (m_settings.polygonOffset) {
            gl.Enable(GL_POLYGON_OFFSET_FILL, nullptr);
            gl.PolygonOffset(kPolygonOffsetFactor, m_settings.polygonOffsetUnits);
        }
        gl.Enable(GL_COLOR_MATERIAL, nullptr);
        return true;
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL, nullptr);
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    if (table && table->ActiveTexture) {
        for (int unit = 0; unit < kTextureUnits; ++unit) {
            gl.ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
            gl.Disable(GL_TEXTURE_2D, nullptr);
        }
        gl.ActiveTexture(GL_TEXTURE0);
    } else {
        gl.Disable(GL_TEXTURE_2D, nullptr);
    }
    return true;
}

void MeshRenderer::StencilBeforeDraw(CGL& gl) const
{
    gl.Enable(GL_STENCIL_TEST, nullptr);
    gl.StencilFunc(m_settings.stencilEqual ? GL_EQUAL : GL_NOTEQUAL, m_settings.stencilReference,
                   m_settings.stencilReference);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void MeshRenderer::SetStencilState(int32_t pass)
{
    if (!StencilMasking())
        return;
    CGL& gl = *GL(ContextTypeCurrent);
    if (pass == kStencilPassBefore)
        StencilBeforeDraw(gl);
    else if (pass == kStencilPassAfter)
        gl.Disable(GL_STENCIL_TEST, nullptr);
}

void MeshRenderer::DrawBuffer(const CAnimationState* state)
{
    // Layer textures are made after the buffer and change with texture
    // edits: the buffer takes the materials' current ones for each draw.
    m_buffer->RefreshLayers();
    m_buffer->Buffer().SetTexturing(m_host.DrawsTextures());
    m_buffer->Buffer().Draw(state, 0);
}

bool MeshRenderer::RenderBuffered(const CAnimationState* state, int32_t, int32_t field)
{
    if (!m_buffer || !m_loaded || !state)
        return true;
    m_host.ApplyTransform();
    DrawBuffer(state);
    NameGroupsWhenPicking(*GL(ContextTypeCurrent));
    if (!m_settings.vertexBufferOnly && AdvancesMovies(field))
        AdvanceMovies();
    return true;
}

// A pick (the selection render mode) also names the surface under the mouse.
void MeshRenderer::NameGroupsWhenPicking(CGL& gl) const
{
    int renderMode = GL_RENDER;
    gl.GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode == GL_SELECT)
        DrawModelGroupNames(gl, m_model);
}

void MeshRenderer::ApplyTextureGeneration(CGL& gl) const
{
    const int mode = m_settings.reflectionMap ? GL_REFLECTION_MAP : m_settings.sphereMap ? GL_SPHERE_MAP : 0;
    if (mode == 0)
        return;
    gl.Enable(GL_TEXTURE_GEN_S, nullptr);
    gl.Enable(GL_TEXTURE_GEN_T, nullptr);
    gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
    gl.TexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
}

void MeshRenderer::DrawNormal(CGL& gl, const CAnimationState* state)
{
    m_host.ApplySceneBlend();
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ApplyTextureGeneration(gl);
    const bool masking = StencilMasking();
    if (masking)
        StencilBeforeDraw(gl);
    if (m_buffer)
        DrawBuffer(state);
    else
        DrawModelImmediate(gl, m_model, m_host.DrawsTextures());
    if (masking)
        gl.Disable(GL_STENCIL_TEST, nullptr);
}

void MeshRenderer::DrawDepthSorted(CGL& gl)
{
    gl.Disable(GL_DEPTH_TEST, nullptr);
    gl.DepthMask(GL_FALSE);
    m_host.ApplySceneBlend();
    gl.Enable(GL_POLYGON_SMOOTH, nullptr);
    gl.Enable(GL_BLEND, nullptr);
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ApplyTextureGeneration(gl);
    gl.Disable(GL_TEXTURE_2D, nullptr);
    gl.FrontFace(GL_CCW);

    Float4x4 modelView{};
    gl.GetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
    Float4x4 inverse{};
    SortVec3 eye{0.0f, 0.0f, 0.0f};
    if (Invert4x4(inverse, modelView))
        eye = {inverse.m[12], inverse.m[13], inverse.m[14]};  // the inverse applied to (0, 0, 0, 1)

    const bool stencilOutput = m_host.OutputMode() == IMeshDrawHost::kStencilOutputMode;
    const bool stencilMask = m_host.StencilMaskFlag();
    const uint8_t reference = m_settings.stencilReference;
    if (stencilOutput) {
        gl.StencilMask(kFullStencilMask);
        gl.Enable(GL_STENCIL_TEST, nullptr);
        if (reference != 0) {
            const uint32_t mask = stencilMask ? kFullStencilMask : reference;
            gl.StencilFunc(m_settings.stencilEqual ? GL_EQUAL : GL_NOTEQUAL, reference,
                           m_settings.stencilEqual ? mask : reference);
            gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else if (stencilMask) {
            gl.StencilFunc(GL_NOTEQUAL, kFullStencilMask, 1);
            gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    }
    if (m_tree)
        DrawSortedModel(gl, m_model, *m_tree, eye, m_host.DrawsTextures());
    if (stencilOutput) {
        if (stencilMask) {
            gl.StencilFunc(GL_NOTEQUAL, kFullStencilMask, 1);
            gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else if (reference != 0) {
            gl.Disable(GL_STENCIL_TEST, nullptr);
        } else {
            // Nothing was masked: the test set on above goes off again, so
            // the rest of the scene is not left stencil-tested.
            gl.Disable(GL_STENCIL_TEST, nullptr);
        }
    }
}

bool MeshRenderer::PivotAxesDrawn() const
{
    return m_settings.showPivotAxes && m_host.ShowsPivotOf() && GL(ContextTypePBuf) != GL(ContextTypeCurrent);
}

void MeshRenderer::DrawPivotAxes(CGL& gl) const
{
    float centre[3] = {0.0f, 0.0f, 0.0f};
    m_host.PivotCentre(centre);
    gl.PushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    gl.LineWidth(1.0f);
    gl.Disable(GL_LIGHTING, nullptr);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.Begin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        const float red = axis == 0 ? 1.0f : 0.0f;
        const float green = axis == 1 ? 1.0f : 0.0f;
        const float blue = axis == 2 ? 1.0f : 0.0f;
        gl.Color4f(red, green, blue, 1.0f);
        gl.Vertex3f(centre[0], centre[1], centre[2]);
        gl.Color4f(red, green, blue, 0.0f);
        gl.Vertex3f(centre[0] + red * kPivotAxisLength, centre[1] + green * kPivotAxisLength,
                    centre[2] + blue * kPivotAxisLength);
    }
    gl.End();
    gl.PopMatrix();
    gl.PopAttrib();
}

void MeshRenderer::Render(const CAnimationState* state, int32_t, int32_t field)
{
    if (!m_loaded || !state)
        return;
    if (m_settings.vertexBufferOnly) {
        if (m_buffer)
            DrawBuffer(state);
        return;
    }
    CGL& gl = *GL(ContextTypeCurrent);
    m_host.ApplyTransform();
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, m_model.shininess);
    if (m_model.materials.empty())
        gl.Color4fv(kNoMaterialGrey);
    gl.Enable(GL_COLOR_MATERIAL, nullptr);
    gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);

    if (m_settings.depthSorted && m_host.SceneRenderFlag())
        DrawDepthSorted(gl);
    else
        DrawNormal(gl, state);
    NameGroupsWhenPicking(gl);

    if (PivotAxesDrawn())
        DrawPivotAxes(gl);
    m_host.ApplySceneBlend();
    if (AdvancesMovies(field))
        AdvanceMovies();
}

void MeshRenderer::AdvanceMovies()
{
    if (!m_movies)
        return;
    for (const auto& material : m_model.materials) {
        for (const MaterialLayer* layer = material.get(); layer; layer = layer->next.get()) {
            if (layer->kind == TextureLayerKind::Movie && layer->movieOpen)
                m_movies->AdvanceFrame(*layer);
        }
    }
}

} // namespace orvia
