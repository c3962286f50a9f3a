#include "app/DocumentRemoteFrameBuffers.h"

#include "app/PendingSubsystem.h"
#include "document/TimelineDoc.h"
#include "output/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

IFrameBufferManager* Manager()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? document->GetFrameBufferMgr() : nullptr;
}

} // namespace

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

double DocumentRemoteFrameBuffers::FrameRate(int32_t number)
{
    IFrameBufferManager* manager = Manager();
    const auto* buffer = manager ? dynamic_cast<const CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
    return buffer ? buffer->GetFrameRate() : 0.0;
}

void DocumentRemoteFrameBuffers::ReleasePause(int32_t)
{
    PendingSubsystem("Frame buffers", "remote pause release");
}

} // namespace orvia
