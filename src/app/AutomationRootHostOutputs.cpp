// The application as the root object's output-channel members see it: the
// frame-buffer manager's role table, the main frame's choice of the current
// frame buffer, the channels' keyer set-up and the active canvas view's
// overlay drawing list.

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "document/ITVElementList.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/Messaging.h"
#include "views/MfcglView.h"

namespace orvia {

namespace {

// The main frame switches frame buffers within this.
constexpr uint32_t kSelectSendTimeoutMs = 10000;
constexpr int32_t kFirstSetupChannel = 1;
// The pause release on both scene managers of every frame buffer from 1 up.
constexpr int32_t kReleaseEveryOutput = 3;

} // namespace

int32_t CAutomationRootHost::FrameBufferRole(int32_t number) const
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? manager->GetFrameBufferRole(number) : kRoleNone;
}

int32_t CAutomationRootHost::HighestFrameBufferNumber() const
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? manager->GetCount() - 1 : -1;
}

bool CAutomationRootHost::ReleaseAllPauses()
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    auto* manager = document ? dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
    return manager && manager->ReleasePause(kReleaseEveryOutput);
}

bool CAutomationRootHost::SelectFrameBuffer(int32_t number)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return false;
    SendMessage(frame->Receiver(), msg::UWM_SELECT_FRAMEBUFFER, static_cast<uintptr_t>(number), 0, nullptr,
                kSelectSendTimeoutMs);
    return true;
}

bool CAutomationRootHost::IsHardwarePlaying(int32_t number) const
{
    // No output of this system plays on a board of its own with a transport:
    // the virtual output and the window outputs play in software.
    (void)number;
    return false;
}

int32_t CAutomationRootHost::WaitForNextFrame(int32_t number)
{
    (void)number;
    return -1;
}

bool CAutomationRootHost::LoadChannelSetup(int32_t channel, automation::ChannelSetup* setup)
{
    if (!m_app.GetMainFrame())
        return false;
    *setup = m_channelSetups.at(static_cast<size_t>(channel - kFirstSetupChannel));
    return true;
}

void CAutomationRootHost::StoreChannelSetup(int32_t channel, const automation::ChannelSetup& setup)
{
    m_channelSetups.at(static_cast<size_t>(channel - kFirstSetupChannel)) = setup;
}

CITVElementList* CAutomationRootHost::ActiveCanvasOverlay(int32_t* clientWidth, int32_t* clientHeight)
{
    CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return nullptr;
    *clientWidth = view->width();
    *clientHeight = view->height();
    return &document->GetITVElementList();
}

void CAutomationRootHost::RepaintActiveCanvas()
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->repaint();
}

bool CAutomationRootHost::TransferActiveCanvasView()
{
    CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document || !document->GetFrameBuffer())
        return false;
    // A canvas view's picture goes only to an output whose back-end takes
    // it; the base frame buffer takes none, and no back-end of this system
    // (the virtual and window outputs draw the scenes themselves) adds one.
    return false;
}

void CAutomationRootHost::CanvasViewChanged(CMfcglView* view)
{
    // The proxies let go of the old view before its control goes.
    auto control = view ? std::make_unique<CActiveCanvasViewControl>(m_app, *view) : nullptr;
    m_canvasProxies.PointAt(control.get());
    m_canvasControl = std::move(control);
}

} // namespace orvia
