#include "platform/messaging/LongLoadTurns.h"

#include "platform/messaging/MessageQueue.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdint>
#include <memory>

namespace orvia {

namespace {

// The loads of one thread: how deep they nest, when the loop last turned,
// whether it turns now, and how often it has.
struct ThreadLoads
{
    int depth = 0;
    bool turning = false;
    std::chrono::steady_clock::time_point lastTurn;
    uint64_t turns = 0;
};

thread_local ThreadLoads t_loads;

// Holds the thread's queue for the length of one turn.
class HeldQueue
{
public:
    explicit HeldQueue(std::shared_ptr<MessageQueue> queue) : m_queue(std::move(queue)) { m_queue->HoldDispatch(); }
    ~HeldQueue() { m_queue->ReleaseDispatch(); }
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;

private:
    std::shared_ptr<MessageQueue> m_queue;
};

// Marks the thread as turning its loop for the length of one turn.
class Turning
{
public:
    Turning() { t_loads.turning = true; }
    ~Turning()
    {
        t_loads.turning = false;
        t_loads.lastTurn = std::chrono::steady_clock::now();
    }
    Turning(const Turning&) = delete;
    Turning& operator=(const Turning&) = delete;
};

} // namespace

LongLoadScope::LongLoadScope()
{
    if (t_loads.depth++ == 0)
        t_loads.lastTurn = std::chrono::steady_clock::now();
}

LongLoadScope::~LongLoadScope()
{
    --t_loads.depth;
}

bool LongLoadScope::IsActive()
{
    return t_loads.depth > 0;
}

bool LongLoadScope::IsTurning()
{
    return t_loads.turning;
}

uint64_t LongLoadScope::TurnCount()
{
    return t_loads.turns;
}

void TurnLoopDuringLoad()
{
    if (t_loads.depth == 0 || t_loads.turning)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - t_loads.lastTurn < kLoadTurnInterval)
        return;
    t_loads.lastTurn = now;
    // Only a queue with a Qt waker belongs to a thread that runs a Qt loop.
    std::shared_ptr<MessageQueue> queue = MessageQueue::CurrentIfAny();
    if (!queue || !queue->HasWaker() || !QCoreApplication::instance())
        return;
    ++t_loads.turns;
    Turning turning;
    HeldQueue held(queue);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace orvia
