#pragma once

// CrashSignals: the signal side of the crash handler. Installs the handler
// for the fatal signals, gives threads an alternate signal stack, and guards
// the handling with a watchdog timer.
//
// The handler runs on the thread that met the signal, on its alternate stack
// when it has one. It uses only async-signal-safe calls: it takes the crash
// gate (CrashSerializer), builds the exception record from the signal's
// information and context, asks CCrashHandler::TriggerFromSignal for the
// report and the exit decision, and, when the process is not ended there,
// lets the signal take its course: a fault runs again with the default action
// and ends the process by the signal; a signal sent by software is raised
// again with the default action, or handed to the handler that was installed
// before ours (SIGINT, SIGTERM), after which the gate opens again.
//
// A hardware fault is named on standard error (signal, instruction and fault
// address, thread) before anything else is done. A fault inside the handling
// itself names both faults; when it came from the handler's own stack walk
// (a damaged stack) the report of the first fault is asked for again without
// the walk. It, a second thread that waits longer than the handling's bound,
// and an expired watchdog all end the process at once with exit code 1.

#include <cstdint>

namespace orvia {

class CrashSignals
{
public:
    // SIGSEGV, SIGBUS, SIGFPE and SIGILL. Idempotent.
    static bool InstallFaultHandlers();
    // Puts our handler back for every fault signal whose handler was replaced
    // since; how many were put back in *restored.
    static bool EnforceFaultHandlers(int* restored = nullptr);
    // Gives the fault signals back the handlers they had before ours.
    static bool RemoveFaultHandlers();
    // Whether our handler is in place for any fault signal.
    static bool HasFaultHandlers();
    // Whether every fault signal we installed for still has our handler
    // (true when none is installed).
    static bool FaultHandlersIntact();
    // SIGABRT, and SIGINT and SIGTERM unless they are ignored. Idempotent.
    static bool InstallProcessSignals();
    // An alternate signal stack for the calling thread, freed when the thread
    // ends. Idempotent per thread.
    static bool InstallAltStack();

    // Ends the process with exit code 1 unless disarmed within `ms`.
    // Async-signal-safe.
    static void ArmWatchdog(int ms);
    static void DisarmWatchdog();

    // The trigger of a signal: the unhandled-fault source for a fault raised
    // by the processor, the signal's own source for a signal sent by software.
    static uint32_t TriggerForSignal(int signal, bool hardware);
    // "SIGSEGV", ...; "signal" for others. Async-signal-safe.
    static const char* SignalName(int signal);

    // Tests: removes every handler and the watchdog, as in a fresh process.
    static void ResetForTesting();
};

} // namespace orvia
