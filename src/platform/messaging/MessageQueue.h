#pragma once

// MessageQueue: the message queue of one thread. Every thread that receives
// messages has one (made on first use, or handed over by a WorkerThread before
// its thread starts). It holds two lists, served in this order:
//   sent messages   - a sender waits for each (PendingSend);
//   posted messages - fire and forget, one FIFO, so the order of the messages
//                     posted to one receiver is kept.
// Only the owning thread dispatches. How it gets round to it depends on the
// thread: a WorkerThread runs Run(); the user-interface thread has a waker
// that posts one Qt event per batch of arrivals to a dispatcher object on the
// Qt event loop; any thread serves sent messages while it waits in SendMessage
// and both lists in WaitPumping.
//
// Closing a queue (its thread is stopping or gone) drops what is queued:
// payloads are freed, waiting senders get false, later posts and sends are
// refused.

#include "platform/messaging/PostedMessage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orvia {

class PendingSend;

class MessageQueue : public std::enable_shared_from_this<MessageQueue>
{
public:
    using Clock = std::chrono::steady_clock;
    // No deadline: wait until done.
    using Deadline = std::optional<Clock::time_point>;

    explicit MessageQueue(std::string name);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread's queue, made on first use (named after the thread).
    static std::shared_ptr<MessageQueue> ForCurrentThread();
    // The calling thread's queue when it has one, else null.
    static std::shared_ptr<MessageQueue> CurrentIfAny();

    // Makes this the calling thread's queue (a worker thread takes over the
    // queue its owner made before the thread started). Release gives it up.
    void BindToCurrentThread();
    void ReleaseFromCurrentThread();

    bool IsCurrentThread() const;
    // The kernel id of the owning thread; 0 while none is bound.
    int32_t ThreadId() const { return m_threadId.load(std::memory_order_acquire); }
    const std::string& Name() const { return m_name; }

    // Any thread. False when the queue is closed; the message (and payload)
    // is then destroyed.
    bool Post(PostedMessage message);
    bool Send(std::shared_ptr<PendingSend> call);
    // Wakes the owning thread if it waits here (a send it made has finished,
    // or a condition it waits for may have changed).
    void Notify();

    // Owning thread only ------------------------------------------------------
    // Runs the next sent message, or with takePosted the next posted one when
    // no send waits; false when there was nothing to run.
    bool DispatchOne(bool takePosted);
    // Runs the messages queued at the time of the call (not those that arrive
    // meanwhile: they have woken the thread again); returns how many ran.
    size_t DispatchAvailable();
    // Serves sent messages (and posted ones with takePosted) until done() is
    // true or the deadline passes; true when done() became true. done() is
    // called without the queue's lock.
    bool WaitUntil(const std::function<bool()>& done, Deadline deadline, bool takePosted);
    // A worker's loop: dispatches until Quit is requested and no posted
    // message is left before the request.
    void Run();

    // Any thread.
    void Quit();
    void Close();
    void Reopen();
    bool IsClosed() const;
    size_t PendingCount() const;
    // Whether a posted message numbered `msg` waits in the queue.
    bool HasPosted(uint32_t msg) const;

    // The Qt side of the user-interface thread: the waker is called (under the
    // queue's lock, so it must only post an event) when something arrives and
    // no wake is outstanding; WakeHandled is called by the event's handler
    // before it dispatches.
    void SetWaker(std::function<void()> waker);
    bool HasWaker() const;
    void WakeHandled();

    // Owning thread only. While held (the holds nest), nothing queued runs:
    // DispatchOne finds nothing, arrivals wait in their lists in order, and
    // senders wait (within their time-outs). The last release wakes the
    // thread again when something waits, so that its loop runs it.
    void HoldDispatch();
    void ReleaseDispatch();

private:
    struct Item
    {
        std::shared_ptr<PendingSend> send;
        PostedMessage posted;
    };

    std::optional<Item> TakeNext(bool takePosted);
    bool SpinForChange(uint64_t seen) const;
    static void RunItem(Item& item);
    void ArrivedLocked();

    const std::string m_name;
    std::atomic<int32_t> m_threadId{0};

    mutable std::mutex m_itemsLock; // guards the lists, flags and waker below
    std::condition_variable m_itemsChanged; // arrivals, Notify, Quit
    std::deque<std::shared_ptr<PendingSend>> m_sends;
    std::deque<PostedMessage> m_posted;
    // Grows with every arrival and Notify (written under the lock, read without
    // it while spinning): no wake-up is lost.
    std::atomic<uint64_t> m_changeCount{0};
    bool m_quitRequested = false;
    bool m_closed = false;
    bool m_wakeOutstanding = false;
    int m_dispatchHolds = 0;
    std::function<void()> m_waker;
};

} // namespace orvia
