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
}

} // namespace orvia
