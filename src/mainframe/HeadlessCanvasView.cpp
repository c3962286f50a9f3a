#include "mainframe/HeadlessCanvasView.h"

#include "document/TimelineDoc.h"
#include "document/ports/PluginCommands.h"
#include "media/movie/MoviePrimitive.h"
#include "remote/VLErrors.h"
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

int32_t CHeadlessCanvasView::UpdateMovie(CPrimitive& movie, const QString& file)
{
    auto* media = dynamic_cast<CMoviePrimitive*>(&movie);
    if (!media)
        return vexlan::kBadFieldNumber;
    return media->LoadTextureByNameW(file) ? 0 : vexlan::kBitmapNotFound;
}

} // namespace orvia
