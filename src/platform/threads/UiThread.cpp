#include "platform/threads/UiThread.h"

#include "platform/log/Logger.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/QtQueueDispatcher.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <mutex>

namespace orvia {

namespace {

struct UiThreadState
{
    std::mutex stateLock; // guards queue and dispatcher
    std::shared_ptr<MessageQueue> queue;
    QPointer<QtQueueDispatcher> dispatcher; // touched on the user-interface thread only
    std::atomic<int32_t> threadId{0};
};

UiThreadState& State()
{
    static UiThreadState state;
    return state;
}

// The dispatcher is a child of the application object, so it goes when the
// application goes; a later Initialize (a new application object) joins the
// queue to the new loop.
void AttachDispatcher(UiThreadState& state)
{
    if (state.dispatcher)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        CLogger::Instance().Log(7, "Main",
                                "UiThread: no Qt application object yet; messages wait for a pumping wait");
        return;
    }
    state.dispatcher = new QtQueueDispatcher(state.queue, app);
}

} // namespace

bool UiThread::Initialize()
{
    UiThreadState& state = State();
    std::lock_guard<std::mutex> guard(state.stateLock);
    const int32_t self = CurrentThreadId();
    const int32_t recorded = state.threadId.load();
    if (recorded != 0 && recorded != self) {
        CLogger::Instance().Log(15, "Main", "UiThread::Initialize on thread %d refused: the user-interface thread is %d",
                                self, recorded);
        return false;
    }
    state.queue = MessageQueue::ForCurrentThread();
    state.threadId.store(self);
    AttachDispatcher(state);
    return true;
}

bool UiThread::IsInitialized()
{
    return State().threadId.load() != 0;
}

bool UiThread::IsUiThread()
{
    thread_local const int32_t self = CurrentThreadId();
    const int32_t recorded = State().threadId.load();
    return recorded != 0 && recorded == self;
}

int32_t UiThread::Id()
{
    return State().threadId.load();
}

std::shared_ptr<MessageQueue> UiThread::Queue()
{
    UiThreadState& state = State();
    std::lock_guard<std::mutex> guard(state.stateLock);
    return state.queue;
}

} // namespace orvia
