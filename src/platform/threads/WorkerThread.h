#pragma once

// WorkerThread: a named thread with its own message loop. Receivers made with
// the worker's Queue() (or made on the worker itself) get their posted and
// sent messages there, in order, one at a time. The loop is our own queue,
// not a Qt event loop: QObjects that need Qt's timers or sockets do not live
// on a worker.
//
// Start runs the thread; Stop lets it finish the messages already queued,
// ends the loop and joins it. Messages that arrive after that are refused
// (payloads freed, senders get false). A stopped worker may be started again;
// its queue and the receivers on it stay valid.

#include "platform/threads/ThreadPriority.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvia {

class MessageQueue;
class MessageReceiver;
class ThreadEvent;

class WorkerThread
{
public:
    // `name` is what the thread shows in ps and debuggers (its first 15 bytes).
    explicit WorkerThread(std::string name, ThreadPriority priority = ThreadPriority::Normal);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // False when it already runs or the thread cannot be made (logged).
    bool Start();
    // From another thread: finishes the queued messages, ends and joins the
    // thread. From the worker itself: asks the loop to end; the join happens
    // at the next Stop or in the destructor.
    void Stop();
    bool IsRunning() const;

    // Stored, and applied at once when the thread runs; false when the kernel
    // refused it (the level is still remembered for the next start).
    bool SetPriority(ThreadPriority priority);
    ThreadPriority Priority() const { return m_priority.load(); }

    const std::shared_ptr<MessageQueue>& Queue() const { return m_queue; }
    // The kernel thread id while it runs, else 0.
    int32_t ThreadId() const;
    const std::string& Name() const { return m_name; }

    // Runs `task` on the worker, after what is queued. False when refused.
    bool Post(std::function<void()> task);
    // Runs `task` on the worker and waits for it (serving messages sent to the
    // calling thread meanwhile). False when refused or not done in time.
    bool Invoke(std::function<void()> task, uint32_t timeoutMs);

private:
    static void ThreadMain(std::shared_ptr<MessageQueue> queue, std::string name, ThreadPriority priority,
                           std::shared_ptr<ThreadEvent> started);

    const std::string m_name;
    const std::shared_ptr<MessageQueue> m_queue;
    std::unique_ptr<MessageReceiver> m_tasks; // runs Post and Invoke tasks on the worker
    std::atomic<ThreadPriority> m_priority;
    std::mutex m_lifecycleLock; // guards m_thread (start, stop, join)
    std::thread m_thread;
};

} // namespace orvia
