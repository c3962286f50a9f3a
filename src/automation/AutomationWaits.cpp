#include "automation/AutomationWaits.h"

#include "platform/dispatch/DispatchException.h"
#include "platform/messaging/Messaging.h"

#include <QString>

#include <atomic>

namespace orvia::automation {

namespace {

std::atomic<bool> g_quitting{false}; // set once by the application's shutdown
thread_local bool t_scriptStopped = false;

} // namespace

void PumpAutomationMessages()
{
    // Checked before and after: a quit that a message handled here starts
    // ends the wait too.
    if (IsAutomationShutdown())
        ThrowMacroError(kErrInvalidItem, QStringLiteral("Orvia shutting down"));
    PumpMessages();
    if (IsAutomationShutdown())
        ThrowMacroError(kErrInvalidItem, QStringLiteral("Orvia shutting down"));
}

void WaitForAutomation(const std::function<bool()>& done, uint32_t stepMs)
{
    bool quitting = false;
    WaitPumping(
        [&] {
            quitting = IsAutomationShutdown();
            return quitting || done();
        },
        kInfinite, stepMs);
    if (quitting)
        ThrowMacroError(kErrInvalidItem, QStringLiteral("Orvia shutting down"));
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
