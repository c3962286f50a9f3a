#include "models3d/primitive/3DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "media/movie/MovieMgr.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/ModelFileAccess.h"
#include "models3d/studio/StudioFileReader.h"
#include "models3d/studio/StudioModel.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/SceneOutput.h"

#include <algorithm>

namespace {

// The named properties of the primitive itself.
constexpr int32_t kObjectPropertyIndex = -1;

} // namespace

C3DObjectPrimitive::C3DObjectPrimitive(const QString& modelPath) : m_modelPath(modelPath)
{
    SetDepthTest(true);
    SetDepthWrite(true);
}

C3DObjectPrimitive::~C3DObjectPrimitive()
{
    ReleaseDrawing();
    if (m_model) {
        // Textures are given back with the context that made them; without
        // one, the pool and the GL objects go with the context.
        if (GL(ContextTypeCurrent))
            orvia::ReleaseModelLayerTextures(*m_model, TextureScope());
        else
            CloseMovieSlots();
    }
}

void C3DObjectPrimitive::CloseMovieSlots()
{
    orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
    if (!movies || !m_model)
        return;
    for (const auto& material : m_model->materials)
        for (orvia::MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            if (layer->movieOpen || layer->movieHeld) {
                movies->CloseMovie(*layer);
                layer->movieOpen = false;
                layer->movieHeld = false;
            }
}

bool C3DObjectPrimitive::GetUpdateFlag() const
{
    return m_moviePrototype != nullptr || CPrimitive::GetUpdateFlag();
}

void C3DObjectPrimitive::ReleaseDrawing()
{
    m_vertexBuffer.reset();
    m_tree.Free();
    m_sortedPolygonCount = 0;
}

void C3DObjectPrimitive::AttachModel(std::unique_ptr<orvia::MeshModel> model)
{
    ReleaseDrawing();
    m_model = std::move(model);
    m_loaded = false;
    if (m_model)
        m_model->SetOwner(this);
}

std::unique_ptr<orvia::MeshModel> C3DObjectPrimitive::DetachModel()
{
    ReleaseDrawing();
    m_loaded = false;
    if (m_model)
        m_model->SetOwner(nullptr);
    return std::move(m_model);
}

QString C3DObjectPrimitive::GetModelPath()
{
    QString files;
    if (GetStringProperty(&files, kGeometryFilesProperty, kObjectPropertyIndex))
        return files;
    return m_modelPath;
}

void C3DObjectPrimitive::SetModelPath(const QString& files)
{
    SetStringProperty(kGeometryFilesProperty, files, kObjectPropertyIndex);
}

bool C3DObjectPrimitive::LoadWavefront(const QString& path, uint32_t expectedMaterials, bool complete)
{
    std::unique_ptr<orvia::MeshModel> model = orvia::ReadWavefrontModel(path, expectedMaterials, this);
    if (!model) {
        m_loaded = false;
        return false;
    }
    QString files = path + QLatin1Char(',');
    if (!model->materialLibrary.isEmpty())
        files += model->materialLibrary + QLatin1Char(',');
    AttachModel(std::move(model));
    m_modelPath = path;
    SetModelPath(files);
    m_model->texturedLayerCounts.assign(m_model->MaterialCount(), 0);
    if (complete)
        return FinishLoad();
    return true;
}

bool C3DObjectPrimitive::Load3DStudio(const QString& path, bool depthSorted, bool complete)
{
    QString failure = QStringLiteral("3D Studio Object %1 could not be loaded!").arg(path);
    std::string bytes;
    orvia::StudioFile file;
    std::unique_ptr<orvia::MeshModel> model;
    if (orvia::ReadModelFileBytes(path, &bytes) && orvia::ReadStudioFile(bytes, &file)) {
        QString missing;
        model = orvia::BuildStudioModel(path, file, this, &missing);
        failure += missing;
    }
    if (!model) {
        m_loaded = false;
        orvia::PromptRequest request;
        request.text = failure;
        request.icon = orvia::PromptIcon::Error;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return false;
    }
    AttachModel(std::move(model));
    m_modelPath = path;
    SetBoolProperty(kDepthSortedProperty, 0, depthSorted);
    if (complete && !FinishLoad())
        return false;
    SetModelPath(path);
    return true;
}

bool C3DObjectPrimitive::FinishLoad()
{
    if (!m_model)
        return false;
    m_triangleCount = m_model->TriangleCount();
    m_model->SetOwner(this);
    m_model->AssignLayerGroups();
    // With the drawing context current, the layers get their textures now.
    orvia::CreateModelLayerTextures(*m_model, TextureScope());
    if (!orvia::CompleteModel(*m_model, m_smoothingAngle, false)) {
        m_loaded = false;
        return false;
    }
    SetBoolProperty(kDepthSortedProperty, 0, false);
    m_loaded = true;
    return true;
}

bool C3DObjectPrimitive::CreateVertexBuffer()
{
    m_vertexBuffer.reset();
    if (!m_model)
        return false;
    m_vertexBuffer = orvia::CreateVertexBuffer(this, *m_model, m_triangleStrip, orvia::Service<orvia::IMovieLayers>());
    return m_vertexBuffer != nullptr;
}

void C3DObjectPrimitive::EnsureVertexBuffer()
{
    if (!m_bufferWanted || m_vertexBuffer || !m_model || !m_loaded || !GL(ContextTypeCurrent))
        return;
    m_bufferWanted = false;
    CreateVertexBuffer();
}

bool C3DObjectPrimitive::BuildDepthSortTree()
{
    if (!m_model)
        return false;
    m_tree.Free();
    const std::vector<orvia::SortPolygon> polygons = orvia::DepthSortTree::ModelToPolygons(*m_model);
    if (polygons.empty()) {
        m_loaded = false;
        m_sortedPolygonCount = 0;
        return false;
    }
    // A generator of the build's own, seeded by the model: the same model
    // always sorts the same way.
    m_sortedPolygonCount = m_tree.Build(polygons, m_model->TriangleCount());
    return true;
}

// ---------------------------------------------------------------------------
// Accessors

orvia::MeshGroup* C3DObjectPrimitive::GetGroup(int32_t n) const
{
    if (!m_model || m_model->groups.empty())
        return nullptr;
    const size_t position = n < 1 ? 0 : static_cast<size_t>(n);
    return position < m_model->groups.size() ? m_model->groups[position].get() : nullptr;
}

orvia::MaterialLayer* C3DObjectPrimitive::GetGroupMaterialLayer(int32_t group, int32_t layer) const
{
    if (!m_model || group < 0 || layer < 0 || static_cast<size_t>(group) >= m_model->groups.size())
        return nullptr;
    orvia::MaterialLayer* material = m_model->GroupMaterial(*m_model->groups[static_cast<size_t>(group)]);
    return material ? orvia::GetMaterialLayer(material, layer) : nullptr;
}

int32_t C3DObjectPrimitive::FindGroupIndex(const std::string& name) const
{
    return m_model ? m_model->FindGroupIndex(name) : -1;
}

int32_t C3DObjectPrimitive::GetSurfaceCount() const
{
    return m_model ? static_cast<int32_t>(m_model->GroupCount()) : 0;
}

// ---------------------------------------------------------------------------
// Textures

orvia::LayerTextureScope C3DObjectPrimitive::TextureScope() const
{
    orvia::LayerTextureScope scope;
    scope.movies = orvia::Service<orvia::IMovieLayers>();
    const CSceneGraph* scene = GetSceneGraph();
    if (!scene)
        return scope;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        auto* mesh = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive());
        if (mesh && mesh != this && mesh->GetModel())
            scope.sceneModels.push_back(mesh->GetModel());
    }
    return scope;
}

bool C3DObjectPrimitive::CreateLayerTextures()
{
    if (!m_model)
        return false;
    const bool created = orvia::CreateModelLayerTextures(*m_model, TextureScope());
    if (created && m_vertexBuffer)
        m_vertexBuffer->RefreshLayers();
    return created;
}

void C3DObjectPrimitive::Enable(int32_t)
{
    EnsureVertexBuffer();
    CreateLayerTextures();
}

void C3DObjectPrimitive::ResetEffects()
{
    CPrimitive::ResetEffects();
    CreateLayerTextures();
}

// ---------------------------------------------------------------------------
// Drawing

orvia::MeshRenderer C3DObjectPrimitive::MakeRenderer()
{
    m_settings.depthSorted = GetBoolProperty24();
    orvia::MeshRenderer renderer(*m_model, *this, m_settings);
    renderer.SetVertexBuffer(m_vertexBuffer.get());
    renderer.SetTree(m_tree.IsBuilt() ? &m_tree : nullptr);
    renderer.SetMovies(orvia::Service<orvia::IMovieLayers>());
    renderer.SetLoaded(m_loaded);
    return renderer;
}

void C3DObjectPrimitive::NoteDraw(CAnimationState* state, const int32_t* frame, int32_t field)
{
    m_drawState = state;
    m_drawFrame = frame ? *frame : GetCurrentFrame();
    m_drawField = field;
}

bool C3DObjectPrimitive::SetupTextureState(bool begin)
{
    if (!m_model)
        return true;
    return MakeRenderer().SetRenderState(begin);
}

void C3DObjectPrimitive::SetGLRenderState(int32_t pass, CAnimationState*)
{
    if (m_model)
        MakeRenderer().SetStencilState(pass);
}

bool C3DObjectPrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_model || !m_loaded)
        return true;
    NoteDraw(state, frame, field);
    EnsureVertexBuffer();
    if (!m_vertexBuffer || GetBoolProperty24()) {
        // Without a buffer, and for translucent drawing through the tree,
        // the direct draw draws.
        Render(state, frame, field);
        return true;
    }
    MakeRenderer().RenderBuffered(state, m_drawFrame, field);
    return true;
}

void C3DObjectPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (!m_model || !m_loaded)
        return;
    NoteDraw(state, frame, field);
    EnsureVertexBuffer();
    if (GetBoolProperty24() && !m_tree.IsBuilt())
        BuildDepthSortTree();
    MakeRenderer().Render(state, m_drawFrame, field);
}

void C3DObjectPrimitive::ApplyTransform()
{
    Transform(m_drawState, m_drawFrame, m_drawField, true, true, true, true);
}

void C3DObjectPrimitive::ApplySceneBlend()
{
    if (CSceneGraph* scene = GetSceneGraph())
        scene->ApplyBlendMode();
}

int32_t C3DObjectPrimitive::OutputMode() const
{
    return IsMaskingMode1() ? kStencilOutputMode : 0;
}

bool C3DObjectPrimitive::SceneRenderFlag() const
{
    const CSceneGraph* scene = GetSceneGraph();
    const orvia::ISceneOutput* output = GetFrameBuffer();
    return !output || !scene || output->GetSceneRenderFlag(*scene);
}

bool C3DObjectPrimitive::StencilMaskFlag() const
{
    // The output keeps no stencil-mask switch of its own for meshes: the
    // reference alone decides the masking.
    return false;
}

bool C3DObjectPrimitive::ShowsPivotOf() const
{
    const CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = GetFrameBuffer();
    orvia::ICanvasEditorView* view = output ? output->GetEditorView() : nullptr;
    return view && view->GetDocumentScene() == scene && view->IsDocumentTimelineNode(GetOwnerNode());
}

void C3DObjectPrimitive::PivotCentre(float centre[3]) const
{
    centre[0] = centre[1] = centre[2] = 0.0f;
    if (!m_drawState)
        return;
    centre[0] = static_cast<float>(m_drawState->GetAttribute(orvia::attr::XCenter, true));
    centre[1] = static_cast<float>(m_drawState->GetAttribute(orvia::attr::YCenter, true));
    centre[2] = static_cast<float>(m_drawState->GetAttribute(orvia::attr::ZCenter, true));
}

// ---------------------------------------------------------------------------
// Object textures and media frames

bool C3DObjectPrimitive::GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const
{
    if (surface < 1 || surface > GetSurfaceCount() || !width || !height)
        return false;
    const orvia::MaterialLayer* target = GetGroupMaterialLayer(surface - 1, layer);
    if (!target)
        return false;
    const bool sized = target->image && target->image->width > 0 && target->image->height > 0;
    *width = sized ? target->image->width : kObjectTextureSide;
    *height = sized ? target->image->height : kObjectTextureSide;
    return true;
}

void C3DObjectPrimitive::ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture)
{
    orvia::MaterialLayer* target = surface >= 1 ? GetGroupMaterialLayer(surface - 1, layer) : nullptr;
    if (!target || !m_model)
        return;
    if (target->glTexture != texture && (target->pooled || (target->glTexture != 0 && !target->targetTexture)))
        orvia::ReleaseLayerTexture(*m_model, *target, TextureScope());
    target->glTexture = texture;
    target->targetTexture = texture != 0;
    target->textureEnabled = texture != 0;
    if (m_vertexBuffer)
        m_vertexBuffer->RefreshLayers();
}

uint32_t C3DObjectPrimitive::GetObjectTexture(int32_t surface, int32_t layer) const
{
    const orvia::MaterialLayer* target = surface >= 1 ? GetGroupMaterialLayer(surface - 1, layer) : nullptr;
    return target ? target->glTexture : 0;
}

std::unique_ptr<orvia::CFrameBufferObject>* C3DObjectPrimitive::GetLayerRenderTargetSlot(int32_t surface,
                                                                                           int32_t layer)
{
    orvia::MaterialLayer* target = surface >= 1 ? GetGroupMaterialLayer(surface - 1, layer) : nullptr;
    return target ? &target->objectFrameBuffer : nullptr;
}

bool C3DObjectPrimitive::TakeMediaFrame(int32_t frame)
{
    orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
    if (!m_model || !movies)
        return false;
    bool taken = false;
    for (const auto& material : m_model->materials)
        for (const orvia::MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            if (layer->movieOpen)
                taken = movies->TakeFrame(*layer, frame) || taken;
    return taken;
}
