// Replacing a mesh primitive's model with the model of another file while
// the primitive keeps its node, name and properties: the new file is read
// into a temporary primitive first, so a file that gives no model leaves
// the model on air as it was.

#include "models3d/primitive/3DObjectPrimitive.h"

#include "gl/GLSelect.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"

#include <map>

namespace {

void ShowPlainMessage(const QString& text, orvia::PromptIcon icon = orvia::PromptIcon::None)
{
    orvia::PromptRequest request;
    request.text = text;
    request.icon = icon;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

std::unique_ptr<orvia::MaterialLayer> FreshMaterial(const std::string& name, C3DObjectPrimitive* owner)
{
    auto material = std::make_unique<orvia::MaterialLayer>();
    material->Init(true);
    material->name = name;
    material->owner = owner;
    return material;
}

} // namespace

void C3DObjectPrimitive::RelinkTextures()
{
    if (m_model)
        m_model->SetOwner(this);
}

bool C3DObjectPrimitive::RecalculateNormals()
{
    if (!m_model || m_model->triangles.empty())
        return false;
    if (!m_vertexBuffer) {
        ShowPlainMessage(QStringLiteral("Error recalculating normals"));
        return false;
    }
    orvia::SmoothVertexNormals(*m_model, m_smoothingAngle);
    return CreateVertexBuffer();
}

void C3DObjectPrimitive::TakeMaterialsFrom(C3DObjectPrimitive& old)
{
    if (!old.m_model || !m_model)
        return;
    RelinkTextures();
    if (GL(ContextTypeCurrent))
        orvia::ReleaseModelLayerTextures(*m_model, TextureScope());
    const size_t newGroups = m_model->groups.size();
    const size_t oldGroups = old.m_model->groups.size();
    if (newGroups > oldGroups)
        ShowPlainMessage(QStringLiteral("There are more groups in the new model. These will get a default material."));
    else if (newGroups < oldGroups)
        ShowPlainMessage(QStringLiteral("There are fewer groups in the new model. Material information may be lost."));

    std::vector<std::unique_ptr<orvia::MaterialLayer>> materials;
    std::vector<uint8_t> counts;
    std::map<uint32_t, uint32_t> renumbered;
    const size_t matched = std::min(newGroups, oldGroups);
    for (size_t p = 0; p < matched; ++p) {
        const uint32_t oldMaterial = old.m_model->groups[p]->material;
        orvia::MeshGroup& group = *m_model->groups[p];
        if (oldMaterial >= old.m_model->MaterialCount()) {
            // The old group drew without a material: so does the new one.
            group.material = UINT32_MAX;
            continue;
        }
        auto [at, first] = renumbered.emplace(oldMaterial, static_cast<uint32_t>(materials.size()));
        if (first) {
            materials.push_back(orvia::CopyMaterialChain(*old.m_model->materials[oldMaterial]));
            counts.push_back(oldMaterial < old.m_model->texturedLayerCounts.size()
                                 ? old.m_model->texturedLayerCounts[oldMaterial]
                                 : 0);
        }
        group.material = at->second;
    }
    for (size_t p = oldGroups, n = 1; p < newGroups; ++p, ++n) {
        m_model->groups[p]->material = static_cast<uint32_t>(materials.size());
        materials.push_back(FreshMaterial(QStringLiteral("Default %1").arg(n).toStdString(), this));
        counts.push_back(0);
    }
    m_model->materials = std::move(materials);
    m_model->texturedLayerCounts = std::move(counts);
    m_model->SetOwner(this);
    m_model->AssignLayerGroups();
}

bool C3DObjectPrimitive::ReplaceModelFromFile(const QString& path, bool triangleStrip, bool keepMaterials)
{
    std::unique_ptr<C3DObjectPrimitive> fresh = orvia::LoadModelFile(path, triangleStrip, false);
    if (!fresh)
        return false;
    try {
        if (keepMaterials)
            fresh->TakeMaterialsFrom(*this);
        else
            RelinkTextures();
    } catch (...) {
        fresh->RelinkTextures();
        return false;
    }
    if (m_model && GL(ContextTypeCurrent))
        orvia::ReleaseModelLayerTextures(*m_model, TextureScope());
    std::unique_ptr<orvia::MeshVertexBuffer> buffer = std::move(fresh->m_vertexBuffer);
    AttachModel(fresh->DetachModel());
    SetTypeId(fresh->GetTypeId());
    m_modelPath = fresh->m_modelPath;
    m_triangleStrip = fresh->m_triangleStrip;
    m_triangleCount = fresh->m_triangleCount;
    m_loaded = true;
    SetBoolProperty(kDepthSortedProperty, 0, false);
    m_vertexBuffer = std::move(buffer);
    if (m_vertexBuffer)
        m_vertexBuffer->Buffer().SetOwner(this);
    SetModelPath(fresh->GetModelPath());
    if (!m_vertexBuffer)
        CreateVertexBuffer();
    RecalculateNormals();
    return true;
}

bool C3DObjectPrimitive::ReplaceModel(const QString& path)
{
    CSceneGraph* scene = GetSceneGraph();
    orvia::ISceneOutput* output = GetFrameBuffer();
    if (!scene || !output || scene->IsRunning() || !output->GetEditorView())
        return false;
    if (ReplaceModelFromFile(path, m_triangleStrip, m_keepMaterials))
        return true;
    ShowPlainMessage(QStringLiteral("3D Object replace failed"), orvia::PromptIcon::Error);
    return false;
}

bool C3DObjectPrimitive::ReplaceModelIfChanged(const QString& path)
{
    if (path.isEmpty() || path == m_modelPath)
        return false;
    const bool strip = m_triangleStrip;
    m_triangleStrip = false;
    const bool replaced = ReplaceModel(path);
    m_triangleStrip = m_triangleStrip || strip;
    return replaced;
}
