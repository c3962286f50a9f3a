#include "devices/zarn/GlobalGpiThread.h"

#include "devices/zarn/GlobalGpiMap.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/threads/StopWorkerThread.h"

#include <pthread.h>

#include <utility>

namespace orvia::devices {

namespace {

constexpr size_t kGlobalGpiStopSignal = 0;
constexpr size_t kGlobalGpiResetSignal = 1;
constexpr size_t kGlobalGpiFirstInput = 2;
constexpr int32_t kGlobalGpiLogLevel = 3;

} // namespace

CGlobalGPIThread::CGlobalGPIThread(InputArm arm, Trigger trigger)
    : m_arm(std::move(arm)), m_trigger(std::move(trigger)),
      m_wakeUps(std::make_shared<MessageQueue>("GlobalGPI"))
{
    m_stop.AddWatcher(m_wakeUps);
    m_reset.AddWatcher(m_wakeUps);
}

CGlobalGPIThread::~CGlobalGPIThread()
{
    Stop();
    Join();
    m_stop.RemoveWatcher(m_wakeUps);
    m_reset.RemoveWatcher(m_wakeUps);
}

bool CGlobalGPIThread::Start()
{
    std::lock_guard lock(m_threadLock);
    if (m_running.load()) {
        return false;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_stop.Reset();
    m_reset.Reset();
    m_ended = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual);
    m_running.store(true);
    m_thread = std::thread([this, ended = m_ended] {
        Run();
        m_running.store(false);
        ended->Set();
    });
    return true;
}

void CGlobalGPIThread::Reset()
{
    m_reset.Set();
}

void CGlobalGPIThread::SignalStop()
{
    m_stop.Set();
}

bool CGlobalGPIThread::Stop(uint32_t timeLimitMs)
{
    std::shared_ptr<ThreadEvent> ended;
    {
        std::lock_guard lock(m_threadLock);
        ended = m_ended;
    }
    if (!ended) {
        return true;
    }
    WorkerStopHooks hooks;
    hooks.waitForEnd = [ended](uint32_t ms) { return ended->Wait(ms); };
    hooks.name = "GlobalGPI";
    const bool stopped = StopWorkerThread(hooks, &m_stop, timeLimitMs, true);
    if (stopped) {
        Join();
    }
    return stopped;
}

void CGlobalGPIThread::Join()
{
    std::lock_guard lock(m_threadLock);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CGlobalGPIThread::Suspend()
{
    m_suspended.store(true);
}

void CGlobalGPIThread::Resume()
{
    m_suspended.store(false);
    m_wakeUps->Notify();
}

void CGlobalGPIThread::CloseInputs()
{
    for (const ArmedInput& input : m_armed) {
        input.event->RemoveWatcher(m_wakeUps);
    }
    m_armed.clear();
}

void CGlobalGPIThread::RebuildWaitList()
{
    CloseInputs();
    std::vector<ArmedInput> armed;
    for (int32_t gpi = CGlobalGpiMap::kFirstGpi; gpi <= CGlobalGpiMap::kLastGpi; ++gpi) {
        if (std::shared_ptr<ThreadEvent> event = m_arm ? m_arm(gpi) : nullptr) {
            event->AddWatcher(m_wakeUps);
            armed.push_back({gpi, std::move(event)});
        }
    }
    m_armed = std::move(armed);
}

size_t CGlobalGPIThread::WaitForAny()
{
    size_t fired = kGlobalGpiStopSignal;
    m_wakeUps->WaitUntil(
        [&] {
            if (m_stop.TryWait()) {
                fired = kGlobalGpiStopSignal;
                return true;
            }
            if (m_suspended.load()) {
                return false;
            }
            if (m_reset.TryWait()) {
                fired = kGlobalGpiResetSignal;
                return true;
            }
            for (size_t i = 0; i < m_armed.size(); ++i) {
                if (m_armed[i].event->TryWait()) {
                    fired = kGlobalGpiFirstInput + i;
                    return true;
                }
            }
            return false;
        },
        std::nullopt, false);
    return fired;
}

void CGlobalGPIThread::Run()
{
    pthread_setname_np(pthread_self(), "GlobalGPI");
    m_wakeUps->BindToCurrentThread();
    RebuildWaitList();
    for (;;) {
        const size_t fired = WaitForAny();
        if (fired == kGlobalGpiStopSignal) {
            break;
        }
        if (fired == kGlobalGpiResetSignal) {
            RebuildWaitList();
            continue;
        }
        const int32_t gpi = m_armed[fired - kGlobalGpiFirstInput].gpi;
        CLogger::Instance().Log(kGlobalGpiLogLevel, "Main", "Global GPI %d fired", gpi);
        if (m_trigger) {
            m_trigger(gpi);
        }
    }
    CloseInputs();
    m_wakeUps->ReleaseFromCurrentThread();
}

} // namespace orvia::devices
