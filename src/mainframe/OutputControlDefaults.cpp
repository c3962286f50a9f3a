#include "mainframe/OutputControlDefaults.h"

#include "document/TimelineDoc.h"
#include "output/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

IFrameBufferManager* Manager()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? document->GetFrameBufferMgr() : nullptr;
}

} // namespace

int32_t COutputControlDefaults::GetOutputKind(CFrameBuffer& buffer)
{
    return buffer.GetOutputKind();
}

bool COutputControlDefaults::HasOverlay(CFrameBuffer& buffer)
{
    return buffer.GetOutputSceneManager() != nullptr;
}

bool COutputControlDefaults::PlayWithEffects(CFrameBuffer& buffer, const void* playlistLine)
{
    (void)playlistLine;
    CSceneManager* canvas = buffer.GetCanvasSceneManager();
    if (canvas && canvas->GetActiveItem())
        return buffer.TakeScene(false);
    CSceneManager* output = buffer.GetOutputSceneManager();
    return output && output->RestartPlay();
}

bool COutputControlDefaults::StopScenes(CFrameBuffer& buffer)
{
    if (!buffer.IsRunning() && !buffer.IsPlaying())
        return false;
    buffer.SetStopRequested(true);
    buffer.SetCancelRequested(true);
    buffer.GetAsyncStopEvent().Set();
    return true;
}

int32_t COutputControlDefaults::GetLastNumber()
{
    IFrameBufferManager* manager = Manager();
    return manager ? manager->GetCount() - 1 : -1;
}

bool COutputControlDefaults::ActivateFrameBuffer(int32_t number)
{
    IFrameBufferManager* manager = Manager();
    return manager && manager->GetCurrentNumber() == number;
}

} // namespace orvia
