#include "core/crash/CrashSignals.h"

#include "core/crash/CrashHandler.h"
#include "core/crash/CrashSerializer.h"
#include "core/crash/CrashTriggers.h"
#include "core/crash/ExceptionPointers.h"
#include "core/crash/SignalSafeBuffer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kProcessSignals[] = {SIGABRT, SIGINT, SIGTERM};
// Room for the handler, the unwinder and the request buffers on the stack.
constexpr size_t kAltStackSize = 256 * 1024;
// A second failing thread waits a little longer than the first one's bound.
constexpr int kWatchdogSlackMs = 1000;

std::mutex g_installMutex; // guards the tables below while handlers are set
struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};
struct sigaction g_previousAlarm;
volatile sig_atomic_t g_watchdogArmed = 0;

// The fault whose handling holds the crash gate, kept so that a fault inside
// that handling can still name it and report it. Written by the gate's
// holder only.
struct FirstFault
{
    uint32_t trigger = 0;
    ExceptionRecord record;
    ucontext_t context;
};
FirstFault g_firstFault;

void Notice(const char* text)
{
    SafeWriteAll(STDERR_FILENO, text, SafeLength(text, 1024));
}

// The handler that was in place before ours is a function we can hand on to.
bool HasPreviousFunction(int signal)
{
    const struct sigaction& p = g_previous[signal];
    if (p.sa_flags & SA_SIGINFO)
        return p.sa_sigaction != nullptr;
    return p.sa_handler != SIG_DFL && p.sa_handler != SIG_IGN && p.sa_handler != nullptr;
}

void CallPrevious(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& p = g_previous[signal];
    if (p.sa_flags & SA_SIGINFO)
        p.sa_sigaction(signal, info, context);
    else
        p.sa_handler(signal);
}

void SetDefault(int signal)
{
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
}

// Sends `signal` to this very thread; it arrives when the handler returns.
void RaiseAgain(int signal)
{
    syscall(SYS_tgkill, getpid(), gettid(), signal);
}

[[noreturn]] void EndNow(const char* why)
{
    Notice(why);
    _exit(kCrashExitCode);
}

// "Orvia: SIGSEGV at 0x401234 (fault address 0x0), thread 4711" and `tail`.
void NoticeFault(const char* prefix, const ExceptionRecord& record, const char* tail)
{
    char line[256];
    SignalSafeBuffer text(line, sizeof line);
    text.Append(prefix).Append(CrashSignals::SignalName(record.signal)).Append(" at ").AppendHex(record.address);
    if (record.faultAddress != 0 || record.code != 0)
        text.Append(" (fault address ").AppendHex(record.faultAddress).AppendChar(')');
    text.Append(", thread ").AppendDecimal(gettid()).Append(tail);
    Notice(text.Text());
}

// A fault while this thread handles another one. The first fault is named
// (it is the one that matters); when the second came from the stack walk the
// report of the first is still asked for, without the walk. Never returns.
[[noreturn]] void EndAfterFaultInHandling(int signal, siginfo_t* info, const ucontext_t* context)
{
    ExceptionRecord second;
    FillRecordFromSignal(second, signal, info, context);
    NoticeFault("Orvia: ", second, " while handling a crash of\n");
    NoticeFault("Orvia:   ", g_firstFault.record, "\n");
    const ExceptionPointers first{&g_firstFault.record, &g_firstFault.context};
    if (CCrashHandler::ReportWithoutStackAfterWalkFault(g_firstFault.trigger, &first))
        EndNow("Orvia: the crash report was made without the stack walk; ending the process\n");
    EndNow("Orvia: fault while handling a crash; ending the process\n");
}

void OnWatchdog(int)
{
    EndNow("Orvia: crash handling did not finish in time; ending the process\n");
}

// Lets the signal take the course it would have had without us.
void ContinueCourse(int signal, bool hardware, siginfo_t* info, void* context)
{
    if (!hardware && (signal == SIGINT || signal == SIGTERM) && HasPreviousFunction(signal)) {
        CrashSerializer::Leave();
        CallPrevious(signal, info, context);
        return;
    }
    SetDefault(signal);
    // A fault runs again when the handler returns and then ends the process
    // by its default action; a signal sent by software must be sent again.
    if (!hardware)
        RaiseAgain(signal);
}

void OnSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const bool hardware = IsHardwareSignal(signal, info ? info->si_code : 0);
    switch (CrashSerializer::Enter(CCrashHandler::HandlingBoundMs() + kWatchdogSlackMs)) {
    case CrashSerializer::Entry::Reentered:
        EndAfterFaultInHandling(signal, info, static_cast<const ucontext_t*>(context));
    case CrashSerializer::Entry::TimedOut:
        EndNow("Orvia: another thread's crash handling did not finish; ending the process\n");
    case CrashSerializer::Entry::Acquired:
        break;
    }
    CrashSignals::ArmWatchdog(CCrashHandler::HandlingBoundMs());
    const auto* uc = static_cast<const ucontext_t*>(context);
    FillRecordFromSignal(g_firstFault.record, signal, info, uc);
    g_firstFault.context = *uc;
    g_firstFault.trigger = CrashSignals::TriggerForSignal(signal, hardware);
    // Named before any other work, so that even a handling that goes wrong
    // leaves the fault's signal and place behind.
    if (hardware)
        NoticeFault("Orvia: ", g_firstFault.record, "; making a crash report\n");
    const ExceptionPointers pointers{&g_firstFault.record, uc};
    CCrashHandler::TriggerFromSignal(g_firstFault.trigger, &pointers);
    CrashSignals::DisarmWatchdog();
    ContinueCourse(signal, hardware, info, context);
    errno = savedErrno;
}

bool SetOurHandler(int signal, bool keepPrevious)
{
    struct sigaction action{};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A fault inside the handling must reach the handler again (which then
    // ends the process) instead of being blocked into an undefined state.
    if (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)
        action.sa_flags |= SA_NODEFER;
    sigemptyset(&action.sa_mask);
    struct sigaction previous{};
    if (sigaction(signal, &action, &previous) != 0)
        return false;
    if (keepPrevious && previous.sa_sigaction != OnSignal)
        g_previous[signal] = previous;
    g_installed[signal] = true;
    return true;
}

bool IsOurs(int signal)
{
    struct sigaction current{};
    return sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO)
           && current.sa_sigaction == OnSignal;
}

// The alternate stack of one thread: mapped on installation, given back when
// the thread ends.
struct AltStack
{
    void* base = nullptr;

    ~AltStack()
    {
        if (!base)
            return;
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == static_cast<char*>(base) + GuardSize()) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
        munmap(base, kAltStackSize + GuardSize());
    }
    static size_t GuardSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
};

thread_local AltStack t_altStack;

} // namespace

bool CrashSignals::InstallFaultHandlers()
{
    std::lock_guard lock(g_installMutex);
    bool ok = true;
    for (int signal : kFaultSignals) {
        if (!g_installed[signal] || !IsOurs(signal))
            ok = SetOurHandler(signal, !g_installed[signal]) && ok;
    }
    return ok;
}

bool CrashSignals::EnforceFaultHandlers(int* restored)
{
    std::lock_guard lock(g_installMutex);
    int count = 0;
    bool ok = true;
    for (int signal : kFaultSignals) {
        if (g_installed[signal] && !IsOurs(signal)) {
            ok = SetOurHandler(signal, false) && ok;
            ++count;
        }
    }
    if (restored)
        *restored = count;
    return ok;
}

bool CrashSignals::RemoveFaultHandlers()
{
    std::lock_guard lock(g_installMutex);
    bool ok = true;
    for (int signal : kFaultSignals) {
        if (!g_installed[signal])
            continue;
        ok = sigaction(signal, &g_previous[signal], nullptr) == 0 && ok;
        g_installed[signal] = false;
    }
    return ok;
}

bool CrashSignals::HasFaultHandlers()
{
    std::lock_guard lock(g_installMutex);
    for (int signal : kFaultSignals) {
        if (g_installed[signal])
            return true;
    }
    return false;
}

bool CrashSignals::FaultHandlersIntact()
{
    std::lock_guard lock(g_installMutex);
    for (int signal : kFaultSignals) {
        if (g_installed[signal] && !IsOurs(signal))
            return false;
    }
    return true;
}

bool CrashSignals::InstallProcessSignals()
{
    std::lock_guard lock(g_installMutex);
    bool ok = true;
    for (int signal : kProcessSignals) {
        if (g_installed[signal])
            continue;
        struct sigaction current{};
        sigaction(signal, nullptr, &current);
        // An ignored SIGINT or SIGTERM (nohup, a supervisor) stays ignored.
        if (signal != SIGABRT && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
            continue;
        ok = SetOurHandler(signal, true) && ok;
    }
    return ok;
}

bool CrashSignals::InstallAltStack()
{
    if (t_altStack.base)
        return true;
    const size_t guard = AltStack::GuardSize();
    void* base = mmap(nullptr, kAltStackSize + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                      -1, 0);
    if (base == MAP_FAILED)
        return false;
    // The lowest page stays inaccessible, so an overflow of the alternate
    // stack faults instead of writing over other memory.
    mprotect(base, guard, PROT_NONE);
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(base) + guard;
    stack.ss_size = kAltStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(base, kAltStackSize + guard);
        return false;
    }
    t_altStack.base = base;
    return true;
}

void CrashSignals::ArmWatchdog(int ms)
{
    struct sigaction action{};
    action.sa_handler = OnWatchdog;
    sigemptyset(&action.sa_mask);
    struct sigaction previous{};
    sigaction(SIGALRM, &action, &previous);
    if (!g_watchdogArmed)
        g_previousAlarm = previous;
    g_watchdogArmed = 1;
    itimerval timer{};
    timer.it_value.tv_sec = ms / 1000;
    timer.it_value.tv_usec = (ms % 1000) * 1000;
    if (ms <= 0)
        timer.it_value.tv_usec = 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void CrashSignals::DisarmWatchdog()
{
    if (!g_watchdogArmed)
        return;
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &g_previousAlarm, nullptr);
    g_watchdogArmed = 0;
}

uint32_t CrashSignals::TriggerForSignal(int signal, bool hardware)
{
    if (hardware)
        return kTriggerUnhandledFault;
    switch (signal) {
    case SIGABRT: return kTriggerSigAbrt;
    case SIGFPE: return kTriggerSigFpe;
    case SIGILL: return kTriggerSigIll;
    case SIGINT: return kTriggerSigInt;
    case SIGSEGV: return kTriggerSigSegv;
    case SIGTERM: return kTriggerSigTerm;
    default: return kTriggerUnhandledFault;
    }
}

const char* CrashSignals::SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
    }
}

void CrashSignals::ResetForTesting()
{
    DisarmWatchdog();
    std::lock_guard lock(g_installMutex);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (g_installed[signal])
            sigaction(signal, &g_previous[signal], nullptr);
        g_installed[signal] = false;
    }
}

} // namespace orvia
