#include "platform/messaging/MessageQueue.h"

#include "platform/log/Logger.h"
#include "platform/messaging/PendingSend.h"

#include <algorithm>
#include <pthread.h>
#include <thread>
#include <vector>

namespace orvia {

namespace {

// The calling thread's queue. Closing it when the thread ends fails the sends
// still waiting for the thread and frees the payloads of its posted messages.
struct ThreadQueueSlot
{
    std::shared_ptr<MessageQueue> queue;
    ~ThreadQueueSlot()
    {
        if (queue)
            queue->Close();
    }
};

thread_local ThreadQueueSlot t_queueSlot;

// How long a thread that runs out of messages keeps looking before it
// sleeps. Message round trips between two busy threads (a play thread and its
// controller) then cost no kernel wake-up; an idle thread sleeps after it.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(20);

bool SpinningPays()
{
    static const bool pays = std::thread::hardware_concurrency() > 1;
    return pays;
}

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

std::string CurrentThreadName()
{
    char name[32] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0')
        return "thread " + std::to_string(CurrentThreadId());
    return name;
}

} // namespace

MessageQueue::MessageQueue(std::string name) : m_name(std::move(name)) {}

MessageQueue::~MessageQueue() = default;

std::shared_ptr<MessageQueue> MessageQueue::ForCurrentThread()
{
    if (!t_queueSlot.queue) {
        auto queue = std::make_shared<MessageQueue>(CurrentThreadName());
        queue->BindToCurrentThread();
    }
    return t_queueSlot.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::CurrentIfAny()
{
    return t_queueSlot.queue;
}

void MessageQueue::BindToCurrentThread()
{
    t_queueSlot.queue = shared_from_this();
    m_threadId.store(CurrentThreadId(), std::memory_order_release);
}

void MessageQueue::ReleaseFromCurrentThread()
{
    if (t_queueSlot.queue.get() == this) {
        m_threadId.store(0, std::memory_order_release);
        t_queueSlot.queue.reset(); // may be the last reference: touch nothing after this
    }
}

bool MessageQueue::IsCurrentThread() const
{
    return t_queueSlot.queue.get() == this;
}

void MessageQueue::ArrivedLocked()
{
    ++m_changeCount;
    if (m_waker && !m_wakeOutstanding) {
        m_wakeOutstanding = true;
        m_waker();
    }
}

bool MessageQueue::Post(PostedMessage message)
{
    {
        std::lock_guard<std::mutex> guard(m_itemsLock);
        if (m_closed)
            return false; // `message` and its payload go when this call returns
        m_posted.push_back(std::move(message));
        ArrivedLocked();
    }
    m_itemsChanged.notify_all();
    return true;
}

bool MessageQueue::Send(std::shared_ptr<PendingSend> call)
{
    {
        std::lock_guard<std::mutex> guard(m_itemsLock);
        if (m_closed)
            return false;
        m_sends.push_back(std::move(call));
        ArrivedLocked();
    }
    m_itemsChanged.notify_all();
    return true;
}

bool MessageQueue::SpinForChange(uint64_t seen) const
{
    if (!SpinningPays())
        return false;
    const auto until = Clock::now() + kSpinBeforeSleep;
    do {
        for (int i = 0; i < 64; ++i) {
            if (m_changeCount.load(std::memory_order_acquire) != seen)
                return true;
            CpuRelax();
        }
    } while (Clock::now() < until);
    return false;
}

void MessageQueue::Notify()
{
    {
        std::lock_guard<std::mutex> guard(m_itemsLock);
        ++m_changeCount;
    }
    m_itemsChanged.notify_all();
}

std::optional<MessageQueue::Item> MessageQueue::TakeNext(bool takePosted)
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    if (m_dispatchHolds > 0)
        return std::nullopt;
    if (!m_sends.empty()) {
        Item item;
        item.send = std::move(m_sends.front());
        m_sends.pop_front();
        return item;
    }
    if (takePosted && !m_posted.empty()) {
        Item item;
        item.posted = std::move(m_posted.front());
        m_posted.pop_front();
        return item;
    }
    return std::nullopt;
}

void MessageQueue::RunItem(Item& item)
{
    if (item.send) {
        item.send->Run();
        return;
    }
    PostedMessage& message = item.posted;
    if (message.target)
        message.target->Deliver(message.msg, message.wParam, message.lParam, std::move(message.payload),
                                nullptr);
}

bool MessageQueue::DispatchOne(bool takePosted)
{
    std::optional<Item> item = TakeNext(takePosted);
    if (!item)
        return false;
    RunItem(*item);
    return true;
}

size_t MessageQueue::DispatchAvailable()
{
    size_t available = PendingCount();
    size_t ran = 0;
    while (ran < available && DispatchOne(true))
        ++ran;
    return ran;
}

bool MessageQueue::WaitUntil(const std::function<bool()>& done, Deadline deadline, bool takePosted)
{
    for (;;) {
        if (DispatchOne(takePosted))
            continue;
        const uint64_t seen = m_changeCount.load(std::memory_order_acquire);
        if (done())
            return true;
        if (SpinForChange(seen))
            continue;
        std::unique_lock<std::mutex> lock(m_itemsLock);
        const auto changed = [&] { return m_changeCount != seen; };
        if (!deadline) {
            m_itemsChanged.wait(lock, changed);
        } else if (!m_itemsChanged.wait_until(lock, *deadline, changed)) {
            lock.unlock();
            return done(); // one last look at the deadline
        }
    }
}

void MessageQueue::Run()
{
    for (;;) {
        if (DispatchOne(true))
            continue;
        const uint64_t seen = m_changeCount.load(std::memory_order_acquire);
        std::unique_lock<std::mutex> lock(m_itemsLock);
        if (!m_sends.empty() || !m_posted.empty())
            continue;
        if (m_quitRequested) {
            m_quitRequested = false;
            return;
        }
        lock.unlock();
        if (SpinForChange(seen))
            continue;
        lock.lock();
        m_itemsChanged.wait(lock, [&] { return m_changeCount.load(std::memory_order_relaxed) != seen; });
    }
}

void MessageQueue::Quit()
{
    {
        std::lock_guard<std::mutex> guard(m_itemsLock);
        m_quitRequested = true;
        ++m_changeCount;
    }
    m_itemsChanged.notify_all();
}

void MessageQueue::Close()
{
    std::deque<std::shared_ptr<PendingSend>> sends;
    std::deque<PostedMessage> posted;
    {
        std::lock_guard<std::mutex> guard(m_itemsLock);
        m_closed = true;
        sends.swap(m_sends);
        posted.swap(m_posted);
        ++m_changeCount;
    }
    m_itemsChanged.notify_all();
    for (auto& call : sends)
        call->Fail();
    // `posted` goes here, outside the lock: payload destructors may post again.
}

void MessageQueue::Reopen()
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    m_closed = false;
    m_quitRequested = false;
}

bool MessageQueue::IsClosed() const
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    return m_closed;
}

size_t MessageQueue::PendingCount() const
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    return m_sends.size() + m_posted.size();
}

bool MessageQueue::HasPosted(uint32_t msg) const
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    return std::any_of(m_posted.begin(), m_posted.end(),
                       [msg](const PostedMessage& posted) { return posted.msg == msg; });
}

void MessageQueue::SetWaker(std::function<void()> waker)
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    m_waker = std::move(waker);
    m_wakeOutstanding = false;
    if (m_waker && (!m_sends.empty() || !m_posted.empty())) {
        m_wakeOutstanding = true;
        m_waker();
    }
}

bool MessageQueue::HasWaker() const
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    return static_cast<bool>(m_waker);
}

void MessageQueue::WakeHandled()
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    m_wakeOutstanding = false;
}

void MessageQueue::HoldDispatch()
{
    std::lock_guard<std::mutex> guard(m_itemsLock);
    ++m_dispatchHolds;
}

void MessageQueue::ReleaseDispatch()
{
    {
        std::lock_guard<std::mutex> guard(m_itemsLock);
        if (m_dispatchHolds == 0 || --m_dispatchHolds > 0)
            return;
        if (m_sends.empty() && m_posted.empty())
            return;
        // A wake handled while the hold lasted found nothing to run.
        ArrivedLocked();
    }
    m_itemsChanged.notify_all();
}

} // namespace orvia
