#include "mainframe/HeadlessCanvasView.h"

#include "document/TimelineDoc.h"
#include "document/ports/PluginCommands.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

CFrameBuffer* CHeadlessCanvasView::CurrentFrameBuffer()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? dynamic_cast<CFrameBuffer*>(document->GetFrameBuffer()) : nullptr;
}

bool CHeadlessCanvasView::StartPlay()
{
    CFrameBuffer* buffer = CurrentFrameBuffer();
    return buffer && buffer->TakeScene(false);
}

void CHeadlessCanvasView::TransferSceneToOutput()
{
    if (CFrameBuffer* buffer = CurrentFrameBuffer())
        buffer->TakeScene(false);
}

void CHeadlessCanvasView::SetCurrentFrame(int32_t frame)
{
    m_currentFrame = frame;
    if (CFrameBuffer* buffer = CurrentFrameBuffer())
        buffer->SetCurrentFrame(frame);
}

bool CHeadlessCanvasView::IsFrameBufferPlaying() const
{
    const CFrameBuffer* buffer = CurrentFrameBuffer();
    return buffer && buffer->IsPlaying();
}

bool CHeadlessCanvasView::RouteCommandToPlugins(uint32_t command)
{
    IPluginCommands* plugins = Service<IPluginCommands>();
    QString taken;
    return plugins && plugins->OfferCommand(command, &taken);
}

} // namespace orvia
