#include "automation/AutomationWaits.h"

#include "platform/messaging/WindowMessages.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/Messaging.h"

#include <QString>

#include <atomic>

namespace orvia::automation {

namespace {

std::atomic<bool> g_quitting{false}; // set once by the application's shutdown
thread_local bool t_scriptStopped = false;

// Why a wait must end now, if it must.
enum class WaitEnd { None, Shutdown, SocketClosed };

// The remote interface's socket-closed message waits in the calling
// thread's queue (it stays there: the wait only looks).
bool SocketClosedQueued()
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::CurrentIfAny();
    return queue && queue->HasPosted(msg::UWM_SOCKET_CLOSED);
}

WaitEnd PendingEnd()
{
    if (IsAutomationShutdown())
        return WaitEnd::Shutdown;
    if (SocketClosedQueued())
        return WaitEnd::SocketClosed;
    return WaitEnd::None;
}

void RaiseFor(WaitEnd end)
{
    if (end == WaitEnd::Shutdown)
        ThrowMacroError(kErrInvalidItem, QStringLiteral("Orvia shutting down"));
    if (end == WaitEnd::SocketClosed)
        ThrowMacroError(kErrInvalidItem, QStringLiteral("Socket shutting down"));
}

} // namespace

void PumpAutomationMessages()
{
    // Checked before and after: a quit (or a socket's close) that a message
    // handled here starts ends the wait too; the socket-closed message is
    // seen before the pump would run it.
    RaiseFor(PendingEnd());
    PumpMessages();
    RaiseFor(PendingEnd());
}

void WaitForAutomation(const std::function<bool()>& done, uint32_t stepMs)
{
    WaitEnd end = PendingEnd();
    if (end == WaitEnd::None) {
        WaitPumping(
            [&] {
                end = PendingEnd();
                return end != WaitEnd::None || done();
            },
            kInfinite, stepMs);
    }
    RaiseFor(end);
}

void CheckScriptAbort()
{
    if (t_scriptStopped)
        ThrowMacroError(kErrAbort, QStringLiteral("Escape key hit"));
}

void SetAutomationShutdown(bool quitting)
{
    g_quitting.store(quitting, std::memory_order_release);
}

bool IsAutomationShutdown()
{
    return g_quitting.load(std::memory_order_acquire);
}

void SetScriptAbort(bool stopped)
{
    t_scriptStopped = stopped;
}

} // namespace orvia::automation
