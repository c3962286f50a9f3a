// CMainFrame: the output views of the frame buffers. A change of what a
// buffer holds (its canvas message, the scene on its output, its output
// cleared) is shown in the buffer's row of the main window's view; other
// threads hand the change to the user-interface thread as UWM_FRAMEBUFFER_VIEW_UPDATE.

#include "mainframe/MainFrame.h"

#include "mainframe/ports/FrameBufferStatusView.h"
#include "mainframe/ports/FrameWindow.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

namespace orvia {

bool CMainFrame::PostFBViewUpdate(CFrameBuffer* buffer, int32_t kind)
{
    IFrameBufferStatusView* view = Service<IFrameBufferStatusView>();
    if (!view || !buffer)
        return false;
    if (UiThread::IsUiThread())
        return view->SetStatus(*buffer, kind);
    return PostMessage(Receiver(), msg::UWM_FRAMEBUFFER_VIEW_UPDATE, static_cast<uintptr_t>(buffer->GetNumber()), kind);
}

intptr_t CMainFrame::OnFBViewUpdate(int32_t number, int32_t kind)
{
    IFrameBufferStatusView* view = Service<IFrameBufferStatusView>();
    CFrameBuffer* buffer = FrameBufferByNumber(number);
    return view && buffer && view->SetStatus(*buffer, kind) ? 1 : 0;
}

void CMainFrame::PostIdleUpdate(bool statusText)
{
    if (m_idleUpdatePending.exchange(true)) {
        return;
    }
    if (!PostMessage(Receiver(), msg::WM_IDLEUPDATECMDUI, 0, statusText ? 1 : 0)) {
        m_idleUpdatePending.store(false);
    }
}

intptr_t CMainFrame::OnIdleUpdateCmdUI(bool statusText)
{
    m_idleUpdatePending.store(false);
    IFrameWindow* window = Service<IFrameWindow>();
    if (!window) {
        return 0;
    }
    window->RefreshOutputStatus(statusText);
    return 1;
}

} // namespace orvia
