#include "app/DocumentRemoteFrameBuffers.h"

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

// A remote pause release frees the pause in the output's overlay play and
// in its main play.
constexpr int32_t kRemotePauseReleaseKind = 2;

IFrameBufferManager* Manager()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? document->GetFrameBufferMgr() : nullptr;
}

const CFrameBuffer* QueriedFrameBuffer(int32_t number)
{
    IFrameBufferManager* manager = Manager();
    return manager ? dynamic_cast<const CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
}

} // namespace

CFrameBuffer* DocumentRemoteFrameBuffers::FindFrameBuffer(int32_t number)
{
    IFrameBufferManager* manager = Manager();
    return manager ? dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
}

int32_t DocumentRemoteFrameBuffers::CurrentNumber()
{
    IFrameBufferManager* manager = Manager();
    return manager ? manager->GetCurrentNumber() : -1;
}

int32_t DocumentRemoteFrameBuffers::Count()
{
    IFrameBufferManager* manager = Manager();
    return manager ? manager->GetCount() : 0;
}

bool DocumentRemoteFrameBuffers::Exists(int32_t number)
{
    IFrameBufferManager* manager = Manager();
    return manager && manager->GetFrameBuffer(number) != nullptr;
}

bool DocumentRemoteFrameBuffers::IsBusy(int32_t number)
{
    const CFrameBuffer* buffer = QueriedFrameBuffer(number);
    return buffer && (buffer->IsPlaying() || buffer->IsRunning() || buffer->IsOutputPlayThreadBusy() ||
                      buffer->IsPreloading());
}

bool DocumentRemoteFrameBuffers::HasOverlay(int32_t number)
{
    const CFrameBuffer* buffer = QueriedFrameBuffer(number);
    return buffer && buffer->GetOutputSceneManager() != nullptr;
}

bool DocumentRemoteFrameBuffers::IsLoading(int32_t number)
{
    const CFrameBuffer* buffer = QueriedFrameBuffer(number);
    return buffer && buffer->IsPreloading();
}

double DocumentRemoteFrameBuffers::FrameRate(int32_t number)
{
    const CFrameBuffer* buffer = QueriedFrameBuffer(number);
    return buffer ? buffer->GetFrameRate() : 0.0;
}

void DocumentRemoteFrameBuffers::ReleasePause(int32_t number)
{
    if (CFrameBuffer* buffer = FindFrameBuffer(number))
        buffer->ReleasePause(kRemotePauseReleaseKind);
}

} // namespace orvia
