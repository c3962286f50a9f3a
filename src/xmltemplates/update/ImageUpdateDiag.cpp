#include "xmltemplates/update/ImageUpdateDiag.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/UpdateEntry.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"

#include <algorithm>

namespace orvia::xmltemplates {

CImageUpdateDiag::CImageUpdateDiag(CTimelineDoc* document)
    : CFileUpdateDiag(QStringLiteral("Image Update"), orvia::ptype::Image2D, QStringLiteral("IMAGES"), document)
{
}

// Without a scene the rows stay as they are.
void CImageUpdateDiag::CollectEntries()
{
    CSceneGraph* scene = GetUpdateScene();
    if (IsBusy() || !scene || !scene->GetNextNode(nullptr))
        return;
    ClearEntries();
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
        if (!node->CheckFieldMode() || !image || image->GetTypeId() != orvia::ptype::Image2D || !image->GetShowInAltT())
            continue;
        AppendEntry(image->GetPath(), QString::fromStdString(node->GetName()), QString(), new UpdateEntry(node));
    }
    ShowEntries();
}

// An empty value or a file that does not load leaves its image as it was.
// The images the texture pool could not find are listed once for the
// apply, and the scene's templates are enabled again.
void CImageUpdateDiag::ApplyUpdates()
{
    m_loaded = 0;
    m_reported = false;
    CMfcglView* view = CanvasView();
    if (!Document() || !view)
        return;
    RunBusy("Apply", [&] {
        orvia::ServiceOrDefault<CTextureManager>().ClearMissingImages();
        CSceneGraph* scene = nullptr;
        int visited = 0;
        const int count = std::min(static_cast<int>(m_entries.GetCount()), static_cast<int>(m_editedValues.size()));
        for (int i = 0; i < count; ++i) {
            const UpdateEntry* entry = m_entries.GetAt(static_cast<size_t>(i));
            CNode* node = entry ? entry->GetNode() : nullptr;
            if (!node)
                continue;
            if (!scene)
                scene = node->GetScene();
            ++visited;
            auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
            const QString value = m_editedValues[i];
            if (!image || value.isEmpty() || value == image->GetPath())
                continue;
            // The pool looks for the picture first (one it cannot find is
            // listed for the warning).
            QString path = value;
            if (!orvia::ServiceOrDefault<CTextureManager>().FindImage(image, path) ||
                image->LoadImageFile(path, C2DObjectPrimitive::kLoadQueueName | C2DObjectPrimitive::kLoadPrepare) != 0)
                continue;
            ++m_loaded;
            // The dialogs that show the image read it again.
            Document()->UpdateAllViews(nullptr, orvia::hint::kContentReplaced, node);
        }
        CUpdateAdjustingDiag::ApplyUpdates();
        if (visited == 0)
            return;
        if (!scene)
            scene = GetUpdateScene();
        const QString title = scene && !scene->GetMessageName().isEmpty() ? scene->GetMessageName()
                                                                          : QStringLiteral("Untitled");
        m_reported = orvia::ServiceOrDefault<CTextureManager>().ReportMissingImages(title);
        view->EnableTemplate(scene);
    });
}

} // namespace orvia::xmltemplates
