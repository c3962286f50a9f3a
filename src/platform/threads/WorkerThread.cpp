#include "platform/threads/WorkerThread.h"

#include "platform/log/Logger.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/ThreadEvent.h"

#include <pthread.h>
#include <system_error>

namespace orvia {

namespace {

using Task = std::function<void()>;

uint32_t TaskMessage()
{
    static const uint32_t msg = RegisterMessage("Orvia.WorkerThread.Task");
    return msg;
}

intptr_t RunTask(uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload> payload)
{
    if (Task* task = PayloadValue<Task>(payload.get()); task && *task)
        (*task)();
    return 0;
}

// Linux keeps 15 bytes of a thread's name.
std::string KernelThreadName(const std::string& name)
{
    return name.substr(0, 15);
}

} // namespace

WorkerThread::WorkerThread(std::string name, ThreadPriority priority)
    : m_name(std::move(name)),
      m_queue(std::make_shared<MessageQueue>(m_name)),
      m_tasks(std::make_unique<MessageReceiver>(&RunTask, m_queue)),
      m_priority(priority)
{
}

WorkerThread::~WorkerThread()
{
    Stop();
    std::lock_guard<std::mutex> guard(m_lifecycleLock);
    if (m_thread.joinable()) {
        // Only when the worker destroys its own WorkerThread: it cannot join
        // itself. ThreadMain touches nothing of this object after its loop.
        m_thread.detach();
    }
    m_tasks->Detach();
}

void WorkerThread::ThreadMain(std::shared_ptr<MessageQueue> queue, std::string name, ThreadPriority priority,
                              std::shared_ptr<ThreadEvent> started)
{
    pthread_setname_np(pthread_self(), KernelThreadName(name).c_str());
    queue->BindToCurrentThread();
    if (priority != ThreadPriority::Normal)
        ApplyThreadPriority(pthread_self(), CurrentThreadId(), priority);
    started->Set();
    queue->Run();
    queue->Close();
    queue->ReleaseFromCurrentThread();
}

bool WorkerThread::Start()
{
    std::lock_guard<std::mutex> guard(m_lifecycleLock);
    if (IsRunning())
        return false;
    if (m_thread.joinable())
        m_thread.join(); // stopped from inside: finish that thread first
    m_queue->Reopen();
    auto started = std::make_shared<ThreadEvent>();
    try {
        m_thread = std::thread(&WorkerThread::ThreadMain, m_queue, m_name, m_priority.load(), started);
    } catch (const std::system_error& error) {
        m_queue->Close();
        CLogger::Instance().Log(15, "Main", "WorkerThread %s: cannot start (%s)", m_name.c_str(), error.what());
        return false;
    }
    started->Wait(kInfinite);
    return true;
}

void WorkerThread::Stop()
{
    if (m_queue->IsCurrentThread()) {
        m_queue->Quit();
        return;
    }
    std::lock_guard<std::mutex> guard(m_lifecycleLock);
    if (!m_thread.joinable())
        return;
    m_queue->Quit();
    m_thread.join();
}

bool WorkerThread::IsRunning() const
{
    return m_queue->ThreadId() != 0;
}

int32_t WorkerThread::ThreadId() const
{
    return m_queue->ThreadId();
}

bool WorkerThread::SetPriority(ThreadPriority priority)
{
    m_priority.store(priority);
    if (m_queue->IsCurrentThread())
        return ApplyThreadPriority(pthread_self(), CurrentThreadId(), priority);
    std::lock_guard<std::mutex> guard(m_lifecycleLock);
    const int32_t threadId = ThreadId();
    if (!m_thread.joinable() || threadId == 0)
        return true;
    return ApplyThreadPriority(m_thread.native_handle(), threadId, priority);
}

bool WorkerThread::Post(std::function<void()> task)
{
    return PostMessage(*m_tasks, TaskMessage(), 0, 0, MakePayload<Task>(std::move(task)));
}

bool WorkerThread::Invoke(std::function<void()> task, uint32_t timeoutMs)
{
    return SendMessage(*m_tasks, TaskMessage(), 0, 0, MakePayload<Task>(std::move(task)), timeoutMs);
}

} // namespace orvia
