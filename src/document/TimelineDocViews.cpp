// The canvas document's views by what they are: the all-scenes view (scene
// entries and node tree items), the timeline view's frame, and whether a
// frame that shows the document may close.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/ports/SceneEntriesView.h"
#include "document/ports/DocumentFrame.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/TimelineFrameSource.h"
#include "platform/threads/UiThread.h"

orvia::IAllScenesView* CTimelineDoc::GetAllScenesView() const
{
    return FindView<orvia::IAllScenesView>();
}

// The frame of the first timeline view; null without one.
orvia::IDocumentFrame* CTimelineDoc::GetTimelineFrame() const
{
    const orvia::ITimelineView* view = FindView<orvia::ITimelineView>();
    return view ? view->GetTimelineFrame() : nullptr;
}

// The all-scenes view, when there is one, shows the node's tree item anew.
void CTimelineDoc::UpdateSceneTreeItem(CNode* node)
{
    orvia::IAllScenesView* view = GetAllScenesView();
    if (view && node)
        view->UpdateSceneTreeItem(*node);
}

// User-interface thread: the all-scenes view shows the entry anew; sent
// from another thread it is dropped, like a hint.
void CTimelineDoc::RefreshSceneEntry(CSceneGraph& scene)
{
    if (!orvia::UiThread::IsUiThread())
        return;
    if (orvia::IAllScenesView* view = GetAllScenesView())
        view->RefreshSceneEntry(scene);
}

// Whether the frame may close: the scene frame stays while the main
// frame is in play-out mode; a frame that is the last one showing the
// document closes only when the save prompt lets it (SaveModified).
bool CTimelineDoc::CanCloseFrame(orvia::IDocumentFrame& frame)
{
    if (frame.IsSceneFrame() && Frame().IsPlayoutMode())
        return false;
    // Another frame still shows the document: this one may go.
    for (const orvia::IDocumentView* view : m_state->m_views) {
        const orvia::IDocumentFrame* other = view->GetParentFrame();
        if (other && other != &frame)
            return true;
    }
    return SaveModified();
}
