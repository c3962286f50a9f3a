#include "xmltemplates/update/MovieUpdateDiag.h"

#include "media/movie/MoviePrimitive.h"
#include "objects2d/data/UpdateEntry.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"

#include <algorithm>

namespace orvia::xmltemplates {

CMovieUpdateDiag::CMovieUpdateDiag(CTimelineDoc* document)
    : CFileUpdateDiag(QStringLiteral("Movie Update"), orvia::ptype::Media, QStringLiteral("MOVIES"), document)
{
}

void CMovieUpdateDiag::CollectEntries()
{
    CSceneGraph* scene = GetUpdateScene();
    if (IsBusy() || !scene || !scene->GetNextNode(nullptr))
        return;
    ClearEntries();
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        auto* movie = dynamic_cast<orvia::CMoviePrimitive*>(node->GetPrimitive());
        if (!node->CheckFieldMode() || !movie || !movie->GetShowInAltT())
            continue;
        AppendEntry(movie->GetMovieFileName(false), QString::fromStdString(node->GetName()), QString(),
                    new UpdateEntry(node));
    }
    ShowEntries();
}

void CMovieUpdateDiag::ApplyUpdates()
{
    CMfcglView* view = CanvasView();
    if (!view)
        return;
    RunBusy("Apply", [&] {
        const int count = std::min(static_cast<int>(m_entries.GetCount()), static_cast<int>(m_editedValues.size()));
        for (int i = 0; i < count; ++i) {
            const UpdateEntry* entry = m_entries.GetAt(static_cast<size_t>(i));
            auto* movie = entry && entry->GetNode() ? dynamic_cast<orvia::CMoviePrimitive*>(entry->GetNode()->GetPrimitive())
                                                    : nullptr;
            const QString value = m_editedValues[i];
            if (movie && !value.isEmpty() && value != movie->GetMovieFileName(false))
                view->UpdateMovie(movie, value);
        }
    });
    CUpdateAdjustingDiag::ApplyUpdates();
}

} // namespace orvia::xmltemplates
