// CMainFrame: messages the outputs give back. An output that ends a play of
// the canvas's message (the end of editing on output) puts the message back
// on its canvas and posts its play item's id here: the canvas shows it again
// as its current message. When the message is not on the canvas any more,
// the canvas keeps the one it shows, or gets a new one when it has none. A message an output released, which nothing else
// uses, is posted here to be deleted on this thread, where the canvas view's
// render context can be current for its GL objects. Either way the remote
// control forgets the plays it tracks: their scenes changed hands.

#include "mainframe/MainFrame.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/ClockTimerDialog.h"
#include "document/ports/DocumentView.h"
#include "document/ports/RemotePlayTracking.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"

#include <QString>

namespace orvia {

namespace {

// The scene event of a scene added to the canvas again.
constexpr int32_t kSceneBackOnCanvasEvent = 32;
// The views stop following the output while the canvas changes (0x10011).
constexpr uint32_t kReturnSuspendsViews = hint::Pack(hint::kUpdatesSuspended, 1);

void ForgetTrackedPlays()
{
    if (IRemotePlayTracking* tracking = Service<IRemotePlayTracking>())
        tracking->ForgetTrackedPlays();
}

} // namespace

int32_t CMainFrame::OnSceneReturned(int32_t itemId, int32_t number)
{
    ForgetTrackedPlays();
    CFrameBuffer* buffer = FrameBufferByNumber(number);
    CSceneManager* canvas = buffer ? buffer->GetCanvasSceneManager() : nullptr;
    if (!canvas)
        return 1;
    CTimelineDoc* document = Document();
    const bool current = buffer->IsCurrent();
    if (!current)
        CLogger::Instance().Log(3, "OSG", "Scene returned to canvas from inactive FB%d", number);
    if (document && current)
        document->UpdateAllViews(nullptr, kReturnSuspendsViews, nullptr);
    // The output has put the message back on the canvas (as the current one
    // when the canvas showed none, else beside it). By its id, never by a
    // pointer: a message that is not there any more (the canvas was read or
    // cleared since) is simply not found.
    CPlayItem* item = canvas->FindItemById(QString::number(itemId));
    if (item && item->GetScene()) {
        if (IPluginEvents* events = Service<IPluginEvents>())
            events->FireEventEx(kSceneBackOnCanvasEvent, Variant::FromString(QString::number(itemId)));
    } else {
        CLogger::Instance().Log(7, "OSG", "Could not add scene to canvas tree");
        // The canvas goes on with the message it shows; one left with none
        // gets a new message, never nothing to edit.
        if (canvas->GetPlayMapSize() == 0)
            buffer->AddSceneToPlayMap(true, 0, true);
        item = canvas->GetCurrentItem();
        if (!item || !item->GetScene())
            return 1;
    }
    // The canvas shows the message again as its current one.
    canvas->SelectItem(item, true);
    if (document && current)
        document->UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
    return 0;
}

intptr_t CMainFrame::ServeDeleteScene(MessageCall& call)
{
    auto* item = PayloadValue<std::unique_ptr<CPlayItem>>(call.payload.get());
    if (!item || !*item)
        return 0;
    return OnDeleteScene(std::move(*item), static_cast<int32_t>(call.lParam));
}

int32_t CMainFrame::OnDeleteScene(std::unique_ptr<CPlayItem> item, int32_t number)
{
    ForgetTrackedPlays();
    CFrameBuffer* buffer = FrameBufferByNumber(number);
    if (!buffer)
        buffer = CurrentFrameBuffer();
    CSceneManager* overlay = buffer ? buffer->GetOutputSceneManager() : nullptr;
    CTimelineDoc* document = Document();
    IDocumentView* view = document ? document->GetMfcglView() : nullptr;
    // The scene's GL objects go with the canvas view's context current, made
    // current only for the deletion when this thread had none.
    const bool madeCurrent = view && !view->IsContextCurrent() && view->MakeContextCurrent();
    const void* scene = item.get();
    CLogger::Instance().Log(3, "OSG", "Deleting scene %p", scene);
    try {
        item.reset();
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Deletion of scene %p caused exception", scene);
    }
    if (madeCurrent)
        view->ReleaseContext();
    if (overlay && overlay->GetPlayMapSize() == 0)
        buffer->SetOverlayActive(false);
    if (document)
        document->UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
    if (IClockTimerDialog* clocks = Service<IClockTimerDialog>())
        clocks->Refresh();
    return 0;
}

} // namespace orvia
