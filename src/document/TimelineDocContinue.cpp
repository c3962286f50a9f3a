// The canvas document's part in a scene's continue from an event: the scene
// posts it from whichever thread continued it (a play thread, a GPI input,
// the user-interface thread), and the document's views hear of it on the
// user-interface thread, for a scene the document still shows. A scene's
// new play state is posted the same way.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/ports/DocumentView.h"
#include "output/FrameBufferManager.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/MessageMap.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/UiThread.h"

#include <algorithm>
#include <vector>

std::span<const CTimelineDoc::NoticeMap::Row> CTimelineDoc::NoticeRows()
{
    using Map = NoticeMap;
    static constexpr Map::Row kRows[] = {
        // The scene's continue notice: which scene, on which output.
        {orvia::msg::UWM_SCENE_CONTINUED, Map::Payload<&CTimelineDoc::OnSceneContinuedNotice>},
        // A scene committed a new play state (no arguments: the scene may be
        // gone by the time the notice is handled).
        {orvia::msg::UWM_PLAY_STATE_APPLIED, Map::Plain<&CTimelineDoc::OnPlayStateApplied>},
    };
    return kRows;
}

// The notices posted to the document from other threads, served on the
// user-interface thread.
std::unique_ptr<orvia::MessageReceiver> CTimelineDoc::MakeNoticeReceiver()
{
    auto handler = [this](uint32_t msg, uintptr_t wParam, intptr_t lParam,
                          std::unique_ptr<orvia::MessagePayload> payload) -> intptr_t {
        orvia::MessageCall call{msg, wParam, lParam, std::move(payload)};
        const NoticeMap::Row* row = NoticeMap::Find(NoticeRows(), msg);
        return row ? row->serve(*this, call) : 0;
    };
    // Before the user-interface thread is known (tools, tests) the notices
    // are handled on the thread that made the document.
    std::shared_ptr<orvia::MessageQueue> queue = orvia::UiThread::Queue();
    return queue ? std::make_unique<orvia::MessageReceiver>(handler, std::move(queue))
                 : std::make_unique<orvia::MessageReceiver>(handler);
}

// Any thread: the views hear of the continue (hint kSceneContinued with
// the output's number) on the user-interface thread.
void CTimelineDoc::PostContinue(CSceneGraph& scene, int32_t frameBuffer)
{
    orvia::PostMessage(m_state->m_notices->Ref(), orvia::msg::UWM_SCENE_CONTINUED, 0, 0,
                       orvia::MakePayload<SceneContinuedNotice>(SceneContinuedNotice{&scene, frameBuffer}));
}

void CTimelineDoc::OnSceneContinuedNotice(const SceneContinuedNotice& notice)
{
    OnSceneContinued(notice.scene, notice.frameBuffer);
}

void CTimelineDoc::OnSceneContinued(const CSceneGraph* scene, int32_t frameBuffer)
{
    // The scene may have gone while the notice waited: only a scene that one
    // of the document's outputs still shows is announced.
    bool shown = scene == GetCurrentScene();
    const orvia::IFrameBufferManager* outputs = GetFrameBufferMgr();
    for (int32_t number = 0; !shown && outputs && number < outputs->GetCount(); ++number) {
        shown = outputs->GetScene(number) == scene;
    }
    if (!shown || frameBuffer < 0) {
        return;
    }
    UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kSceneContinued, static_cast<uint32_t>(frameBuffer)),
                   const_cast<CSceneGraph*>(scene));
}

// Any thread: the views hear of it on the user-interface thread
// (IDocumentView::OnPlayStateApplied).
void CTimelineDoc::PostPlayStateApplied(CSceneGraph& scene)
{
    (void)scene;
    orvia::PostMessage(m_state->m_notices->Ref(), orvia::msg::UWM_PLAY_STATE_APPLIED, 0, 0);
}

void CTimelineDoc::OnPlayStateApplied()
{
    // A view may detach itself while it is told: walk a copy.
    const std::vector<orvia::IDocumentView*> views = m_state->m_views;
    for (orvia::IDocumentView* view : views) {
        if (std::find(m_state->m_views.begin(), m_state->m_views.end(), view) != m_state->m_views.end())
            view->OnPlayStateApplied();
    }
}
