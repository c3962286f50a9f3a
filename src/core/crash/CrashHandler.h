#pragma once

// CCrashHandler: catches the fatal events of the process and asks the crash
// service (orvia-crashsvc, reached through MiniDumpStarter) to write a report
// for each event whose dump trigger is set, then ends the process after the
// events whose exit trigger is set (CrashTriggers.h).
//
// Events and their triggers on this system:
//   hardware faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL from the processor)  0x2
//   std::terminate (an unhandled C++ exception)                           0x4
//   a pure virtual call (__cxa_pure_virtual, PureCallHandler.h)           0x8
//   a failed allocation (the new handler)                                 0x20
//   signals sent by software: SIGABRT 0x40, SIGFPE 0x80, SIGILL 0x100,
//   SIGINT 0x200, SIGSEGV 0x400, SIGTERM 0x800
//   CSeException::MiniDump (a structured exception raised by our code)     0x1
// Hardware faults are not turned into C++ exceptions: the signal handler runs
// on a per-thread alternate stack, uses only async-signal-safe calls, hands
// the work to the service and then either ends the process (exit trigger:
// exit code 1, after the termination callback) or lets the signal take its
// default course (the process dies by the signal). It never hangs: each
// request to the service waits at most the time-out (10 s), and a watchdog
// timer ends the process if the handling as a whole overruns.
//
// Two threads that fail at once are serialised (CrashSerializer): the second
// waits, bounded, while the first reports and ends the process.
//
// Settings live under "Preference\Crash Dump" of the settings store: "ENABLE",
// "PATH", "FLAGS", "TRIGGERS". Reports are written as "<folder>/<base>_<n>.dmp"
// with mode 0600; the folder defaults to $XDG_STATE_HOME/Orvia/crashdumps and
// is created with mode 0700 when missing.
//
// Everything is process-wide (static). One object is made at start-up (its
// constructor creates the service client) and destroyed at exit.

#include "core/crash/ExceptionPointers.h"
#include "platform/dispatch/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CRegistryStore;
class MiniDumpStarter;

class CCrashHandler
{
public:
    using TerminationCallback = void (*)();

    static constexpr int32_t kResultOk = orvia::S_OK;
    static constexpr int32_t kResultNotTriggered = orvia::S_FALSE;
    static constexpr int32_t kResultNoClient = orvia::E_NOTIMPL;
    static constexpr int32_t kResultDisabled = orvia::E_ABORT;
    static constexpr int32_t kResultBusy = orvia::E_FAIL; // another dump did not finish

    static constexpr const char* kSettingsKey = "Preference\\Crash Dump";

    // Creates the service client when there is none and clears the last
    // dumped record.
    CCrashHandler();
    // Deletes the service client, resets the thread's translator and removes
    // the fault handlers.
    ~CCrashHandler();
    CCrashHandler(const CCrashHandler&) = delete;
    CCrashHandler& operator=(const CCrashHandler&) = delete;

    // Process-wide sources: the fault handlers, SIGABRT, SIGINT and SIGTERM
    // (unless ignored), the allocation-failure handler. `callback` runs just
    // before the process ends itself; when the exit comes from a signal it
    // runs inside the signal handler (under the watchdog), so it should do as
    // little as it can. Also makes the base name and prepares everything the
    // signal handler needs.
    static bool InstallProcessHandlers(TerminationCallback callback);
    // Per-thread sources: an alternate signal stack for the calling thread
    // (so a stack overflow can still be reported), the terminate handler, and
    // the fault handlers when not yet installed. Call at the start of every
    // thread that should be covered; the stack is freed when the thread ends.
    static bool InstallThreadHandlers();

    // Reads (load) or writes the four settings in the process's settings
    // store, or in `store`.
    static void SerializeSettings(bool load);
    static void SerializeSettings(CRegistryStore& store, bool load);

    static uint32_t GetEnabled();
    static void SetEnabled(uint32_t value);
    static std::string GetDumpFolder();
    // Creates the folder (0700) when missing and asks the service whether it
    // takes it; false (and the default folder is used) when it does not.
    static bool SetDumpFolder(const std::string& folder);
    static uint32_t GetFlags();
    // False (and the flags become 1) when the service refuses them.
    static bool SetFlags(uint32_t flags);
    static uint32_t GetTriggers();
    static void SetTriggers(uint32_t word);
    static bool IsDumpTrigger(uint32_t trigger);
    static bool IsExitTrigger(uint32_t trigger);

    // The common entry of all sources (ordinary code, not signal handlers):
    // logs, dumps when triggered, ends the process when triggered. Results:
    // kResultOk, 1 (not triggered, or written under a name the service chose),
    // the trigger itself (a duplicate skipped), kResultDisabled,
    // kResultNoClient, kResultBusy, or the client's failure.
    static int32_t TriggerMiniDump(uint32_t trigger, const orvia::ExceptionPointers* pointers);
    // The same for the signal handler: no logging, no allocation.
    static int32_t TriggerFromSignal(uint32_t trigger, const orvia::ExceptionPointers* pointers);
    // For the signal handler, after a fault inside a handling: when that
    // fault came from the handling's stack walk, asks for the report again
    // without the walk and ends the process when the exit trigger is set
    // (after the termination callback), else answers true; otherwise does
    // nothing and answers false.
    static bool ReportWithoutStackAfterWalkFault(uint32_t trigger, const orvia::ExceptionPointers* pointers);

    // "<folder>/<base>_<counter>.dmp"; the dump folder when `folder` is empty.
    static std::string GetDumpFileName(const std::string& folder = {});
    // The report file "Orv*.*mp" of the dump folder with the latest creation
    // time; empty when there is none.
    static std::string FindNewestDump();
    // The base name of this run's reports ("Orvia_8.7.1998_16Dec2026_035124").
    static std::string GetBaseName();
    // The folder reports go to when no other is set.
    static std::string DefaultDumpFolder();

    // The fault handlers. InstallFilter puts them in place and EnforceFilter
    // puts back any that other code replaced since. RestoreFilter answers
    // whether they can be taken away faithfully (false when other code has
    // replaced one since); DisableSehFilter then removes them. TriggerMiniDump
    // lifts them for the time of a report ("DisableSehFilter Failed" when it
    // cannot) and puts them in force again afterwards.
    static bool InstallFilter();
    static bool EnforceFilter();
    static bool RestoreFilter();
    static bool DisableSehFilter();

    // Tests: the time each request may wait for the service (10 s), the
    // service program, and a return to the state of a fresh process
    // (settings, counter, base name, last record, the gate, and the client,
    // which the next use makes again for the environment as it is then).
    static void SetServiceTimeoutForTesting(int milliseconds);
    static bool SetServicePathForTesting(const std::string& absolutePath);
    static void ResetForTesting();
    // Tests: the dump counter.
    static uint32_t DumpCountForTesting();

    // For the signal handlers: the bound of one whole crash handling.
    static int HandlingBoundMs();

private:
    static int32_t Trigger(uint32_t trigger, const orvia::ExceptionPointers* pointers, bool inSignal);
    static int32_t DumpIfTriggered(uint32_t trigger, const orvia::ExceptionPointers* pointers, bool inSignal);
    static int32_t CreateMiniDump(uint32_t trigger, const orvia::ExceptionPointers* pointers, bool inSignal);
    static void ExitIfTriggered(uint32_t trigger, bool inSignal);
    static MiniDumpStarter* Client();
};
