#include "mainframe/MainFrameOutputStatus.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

void CMainFrameOutputStatus::OnOutputErased(int32_t number)
{
    // The buffer of the published canvas document's channel.
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* channels = document ? document->GetFrameBufferMgr() : nullptr;
    auto* buffer = channels ? dynamic_cast<CFrameBuffer*>(channels->GetFrameBuffer(number)) : nullptr;
    m_frame.PostFBViewUpdate(buffer, CMainFrame::kFBViewCleared);
    // Whatever clip the board ran is off it now.
    m_frame.IsSameLoopingClip(nullptr, 0, true);
}

void CMainFrameOutputStatus::OnAllOutputsErased()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* channels = document ? document->GetFrameBufferMgr() : nullptr;
    if (!channels)
        return;
    // Buffer 0 is the canvas; the outputs are numbered from 1 (a buffer
    // without a row of the bar is passed over there).
    for (int32_t number = 0; number <= channels->GetCount(); ++number) {
        if (auto* buffer = dynamic_cast<CFrameBuffer*>(channels->GetFrameBuffer(number)))
            m_frame.PostFBViewUpdate(buffer, CMainFrame::kFBViewCleared);
    }
}

} // namespace orvia
