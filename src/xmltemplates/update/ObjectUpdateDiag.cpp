#include "xmltemplates/update/ObjectUpdateDiag.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/data/UpdateEntry.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"

#include <algorithm>

namespace orvia::xmltemplates {

C3DObjUpdateDiag::C3DObjUpdateDiag(CTimelineDoc* document)
    : CFileUpdateDiag(QStringLiteral("3D Object Update"), orvia::ptype::WavefrontObject, QStringLiteral("3D Objects"),
                      document)
{
}

// Without a scene the page shows no rows.
void C3DObjUpdateDiag::CollectEntries()
{
    if (IsBusy())
        return;
    ClearEntries();
    m_textureHandles.clear();
    CSceneGraph* scene = GetUpdateScene();
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!node->CheckFieldMode() || !primitive)
            continue;
        if (auto* object = dynamic_cast<C3DObjectPrimitive*>(primitive); object && object->GetShowInAltT()) {
            AppendEntry(object->GetModelPath(), QString::fromStdString(node->GetName()),
                        QString::number(m_nCollected), new UpdateEntry(node));
            m_textureHandles.push_back(nullptr);
        }
        int32_t surface = 0;
        QString name;
        for (void* texture = primitive->GetNextTexture(nullptr, &surface, kTemplateUpdateTextures, &name); texture;
             texture = primitive->GetNextTexture(texture, &surface, kTemplateUpdateTextures, &name)) {
            auto* entry = new UpdateEntry(node, 0, surface);
            entry->SetName(name);
            // The row shows the texture's file, named by its link.
            AppendEntry(primitive->GetElementTextW(texture), name, QString::number(m_nCollected), entry);
            m_textureHandles.push_back(texture);
        }
    }
    ShowEntries();
}

void C3DObjUpdateDiag::ApplyUpdates()
{
    m_models = 0;
    m_textures = 0;
    CMfcglView* view = CanvasView();
    RunBusy("Apply", [&] {
        const int count = std::min({static_cast<int>(m_entries.GetCount()), static_cast<int>(m_editedValues.size()),
                                    static_cast<int>(m_textureHandles.size())});
        orvia::ServiceOrDefault<CTextureManager>().ClearMissingImages();
        CSceneGraph* scene = nullptr;
        // Textures first, with the canvas's render context current.
        const bool madeCurrent = view && !view->IsContextCurrent() && view->MakeContextCurrent();
        for (int i = 0; i < count; ++i) {
            const UpdateEntry* entry = m_entries.GetAt(static_cast<size_t>(i));
            CPrimitive* primitive = entry && entry->GetNode() ? entry->GetNode()->GetPrimitive() : nullptr;
            const QString value = m_editedValues[i];
            void* texture = m_textureHandles[static_cast<size_t>(i)];
            if (!primitive || !texture || entry->GetKind() != UpdateEntry::kNodeItemSubItem || value.isEmpty())
                continue;
            if (!scene)
                scene = entry->GetNode()->GetScene();
            // The pool takes the picture for the texture first (one it
            // cannot find is listed for the warning), then the object.
            if (value != primitive->GetElementTextW(texture) &&
                orvia::ServiceOrDefault<CTextureManager>().ReplaceTexture(primitive, value, texture, entry->GetSubItem()) &&
                primitive->SetTextureImage(texture, entry->GetSubItem(), value))
                ++m_textures;
        }
        if (madeCurrent)
            view->ReleaseContext();
        // Then the models; an empty row keeps its model.
        for (int i = 0; i < count; ++i) {
            const UpdateEntry* entry = m_entries.GetAt(static_cast<size_t>(i));
            auto* object = entry && entry->GetNode() && entry->GetKind() == UpdateEntry::kNode
                               ? dynamic_cast<C3DObjectPrimitive*>(entry->GetNode()->GetPrimitive())
                               : nullptr;
            const QString value = m_editedValues[i];
            if (object && !value.isEmpty() && value != object->GetModelPath() && object->ReplaceModel(value))
                ++m_models;
        }
        CUpdateAdjustingDiag::ApplyUpdates();
        // The pictures of the new textures that could not be found.
        if (m_textures > 0) {
            if (!scene)
                scene = GetUpdateScene();
            orvia::ServiceOrDefault<CTextureManager>().ReportMissingImages(
                scene && !scene->GetMessageName().isEmpty() ? scene->GetMessageName() : QStringLiteral("Untitled"));
        }
    });
}

} // namespace orvia::xmltemplates
