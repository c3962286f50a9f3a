#include "xmltemplates/update/ImageUpdateDiag.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/UpdateEntry.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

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
void CImageUpdateDiag::ApplyUpdates()
{
    m_loaded = 0;
    RunBusy("Apply", [this] {
        const int count = std::min(static_cast<int>(m_entries.GetCount()), static_cast<int>(m_editedValues.size()));
        for (int i = 0; i < count; ++i) {
            const UpdateEntry* entry = m_entries.GetAt(static_cast<size_t>(i));
            auto* image = entry && entry->GetNode() ? dynamic_cast<C2DObjectPrimitive*>(entry->GetNode()->GetPrimitive())
                                                    : nullptr;
            const QString value = m_editedValues[i];
            if (!image || value.isEmpty() || value == image->GetPath())
                continue;
            QString path = value;
            if (image->LoadImageFile(path, C2DObjectPrimitive::kLoadQueueName | C2DObjectPrimitive::kLoadPrepare) == 0)
                ++m_loaded;
        }
        CUpdateAdjustingDiag::ApplyUpdates();
    });
}

} // namespace orvia::xmltemplates
