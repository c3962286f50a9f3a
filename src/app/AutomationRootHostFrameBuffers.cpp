// The application as the frame-buffer proxies see it: the canvas
// document's frame buffers, the message folder, and the main frame's read
// (UWM_FRAMEBUFFER_READ) and play (UWM_PLAY) of one frame buffer.

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "ui/MainFrameWnd.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/ThreadEvent.h"

namespace orvia {

namespace {

// A read or an immediate play answers within this; one that takes longer
// is still running when the member returns.
constexpr uint32_t kFrameBufferSendTimeoutMs = 60000;
const QString kMessageExtension = QStringLiteral(".orv");

} // namespace

CFrameBuffer* CAutomationRootHost::FindFrameBuffer(int32_t number) const
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
}

int32_t CAutomationRootHost::CurrentFrameBufferNumber() const
{
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    return document ? document->GetFrameBufferNumber() : -1;
}

bool CAutomationRootHost::HasMainFrame() const
{
    return m_app.GetMainFrame() != nullptr && m_app.GetTimelineDoc() != nullptr;
}

QString CAutomationRootHost::MessageFilePath(int32_t number) const
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    return document ? document->GetMessageFilePath(number, kMessageExtension) : QString();
}

int32_t CAutomationRootHost::ReadIntoFrameBuffer(int32_t number, const QString& message, bool append)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return 0;
    auto request = std::make_unique<CReadRequest>(std::string(), number);
    request->path.reset();
    request->widePath = message;
    frame->RequestAppendRead(append);
    intptr_t result = 0;
    SendMessage(frame->Receiver(), msg::UWM_FRAMEBUFFER_READ, 0, 0, std::move(request), kFrameBufferSendTimeoutMs,
                &result);
    frame->WithdrawAppendRead();
    return static_cast<int32_t>(result);
}

int32_t CAutomationRootHost::PlayFrameBuffer(int32_t number, std::shared_ptr<ThreadEvent> done)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return 0;
    auto request = std::make_unique<CReadRequest>(std::string(), number);
    request->path.reset();
    if (done) {
        request->completion = std::move(done);
        return PostMessage(frame->Receiver(), msg::UWM_PLAY, static_cast<uintptr_t>(-1), 0, std::move(request)) ? 1 : 0;
    }
    intptr_t result = 0;
    SendMessage(frame->Receiver(), msg::UWM_PLAY, static_cast<uintptr_t>(-1), 0, std::move(request),
                kFrameBufferSendTimeoutMs, &result);
    return static_cast<int32_t>(result);
}

void CAutomationRootHost::RequestStopCurrentFrameBuffer()
{
    CMainFrame* frame = m_app.GetMainFrame();
    const CMainFrameWnd* window = m_app.GetMainWindow();
    if (frame && window && window->isVisible())
        PostMessage(frame->Receiver(), msg::UWM_STOP_FRAMEBUFFER, 0, 0);
}

int32_t CAutomationRootHost::GraphicsImportPixelAspect() const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->GetGraphicsImportPixelAspect() : 0;
}

void CAutomationRootHost::SetGraphicsImportPixelAspect(int32_t value)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->Preferences().Set(PrefInt::PixelAspectForGraphicsImport, value);
}

bool CAutomationRootHost::IgnoreEvent24() const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->Preferences().IgnoreEvent24();
}

} // namespace orvia
