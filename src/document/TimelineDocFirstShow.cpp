// CTimelineDoc: what a canvas view asks of its document when it is first
// shown: the request to prepare a freshly read message's nodes, and the
// choice of the frame buffer the canvas edits.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"

#include <utility>

namespace {
constexpr int32_t kFirstShowCanvasBuffer = 0;
constexpr int32_t kFirstShowFirstOutput = 1;
constexpr int32_t kFirstShowSecondOutput = 2;
} // namespace

void CTimelineDoc::SetPrepareOnFirstShow(bool on)
{
    m_state->m_prepareOnFirstShow = on;
}

bool CTimelineDoc::TakePrepareOnFirstShow()
{
    return std::exchange(m_state->m_prepareOnFirstShow, false);
}

bool CTimelineDoc::ChooseCanvasFrameBuffer()
{
    auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(m_state->m_frameBuffers.get());
    if (!manager || manager->FindFrameBuffer(manager->GetCurrentNumber()))
        return false;
    int32_t choice = kFirstShowCanvasBuffer;
    if (!manager->FindFrameBuffer(kFirstShowCanvasBuffer)) {
        choice = kFirstShowFirstOutput;
        const orvia::CFrameBuffer* first = manager->FindFrameBuffer(kFirstShowFirstOutput);
        if (first && first->HasRenderMark() && manager->FindFrameBuffer(kFirstShowSecondOutput))
            choice = kFirstShowSecondOutput;
    }
    manager->SetCurrentFrameBuffer(choice);
    return true;
}
