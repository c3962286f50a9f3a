// CMainFrame: the after-read hook. Every image object of a scene just read
// is handed to the metadata browser library, which keeps the metadata of
// the images on air for the asset browser and the rules of the scene.

#include "mainframe/MainFrame.h"

#include "mainframe/ports/ImageMetadata.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

int32_t HandImageToLibrary(IImageMetadata* library, int32_t scene, const QString& file, const QString& label,
                           const QString& name)
{
    return library ? library->SetMetaData(scene, file, label, name) : IImageMetadata::kMissing;
}

int32_t HandRulesToLibrary(IImageMetadata* library, int32_t scene, const QString& label, const QString& rules)
{
    return library ? library->SetRulesXml(scene, label, rules) : IImageMetadata::kMissing;
}

} // namespace

int32_t CMainFrame::AfterSceneRead(CSceneGraph* scene)
{
    if (!scene)
        return -1;
    IImageMetadata* library = Service<IImageMetadata>();
    const int32_t sceneId = scene->GetMetadataSceneNumber();
    int32_t applied = 0;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
        if (!image)
            continue;
        const QString label = QString::fromStdString(node->GetDescription(true));
        HandImageToLibrary(library, sceneId, image->GetPathAndFile(), label,
                           QString::fromStdString(node->GetName()));
        image->m_nXmpScene = sceneId;
        HandRulesToLibrary(library, sceneId, label, image->GetXmpRules());
        if (image->m_bHasXmp)
            ++applied;
    }
    return applied;
}

} // namespace orvia
