#include "views/scenes/SceneGraphRefresher.h"

#include "document/TimelineDoc.h"
#include "views/scenes/SceneView.h"

namespace orvia::scenes {

bool CSceneGraphRefresher::IsShown(const CTimelineDoc& document) const
{
    const CSceneView* view = document.FindView<CSceneView>();
    return view && view->isVisible();
}

void CSceneGraphRefresher::Refresh(CTimelineDoc& document)
{
    if (CSceneView* view = document.FindView<CSceneView>()) {
        view->RefreshItemImages(false);
        view->RefreshAllChecks();
    }
}

void CSceneGraphRefresher::Rebuild(CTimelineDoc& document)
{
    if (CSceneView* view = document.FindView<CSceneView>()) {
        view->RebuildTree();
        view->RefreshItemImages(true);
    }
}

} // namespace orvia::scenes
