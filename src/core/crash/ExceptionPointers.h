#pragma once

// What the crash handler knows about one fatal event: an exception record
// (code, flags, address, and the signal that reported it) and the processor
// context of the thread at that moment.
//
// Codes keep the structured-exception values that logs, reports and
// ExceptionCodeName use (0xC0000005 for an access violation, ...); a hardware
// fault reported by a signal is given the code of the same fault
// (ExceptionCodeFromSignal). Events without a fault (a terminate, a failed
// allocation) carry code 0 and a captured context.

#include <cstdint>
#include <signal.h>
#include <ucontext.h>

namespace orvia {

// Codes of the structured exceptions that a signal can stand for.
inline constexpr uint32_t kCodeGuardPage = 0x80000001;
inline constexpr uint32_t kCodeMisalignment = 0x80000002;
inline constexpr uint32_t kCodeBreakpoint = 0x80000003;
inline constexpr uint32_t kCodeSingleStep = 0x80000004;
inline constexpr uint32_t kCodeAccessViolation = 0xC0000005;
inline constexpr uint32_t kCodeInPageError = 0xC0000006;
inline constexpr uint32_t kCodeIllegalInstruction = 0xC000001D;
inline constexpr uint32_t kCodeFltDenormal = 0xC000008D;
inline constexpr uint32_t kCodeFltDivideByZero = 0xC000008E;
inline constexpr uint32_t kCodeFltInexact = 0xC000008F;
inline constexpr uint32_t kCodeFltInvalid = 0xC0000090;
inline constexpr uint32_t kCodeFltOverflow = 0xC0000091;
inline constexpr uint32_t kCodeFltUnderflow = 0xC0000093;
inline constexpr uint32_t kCodeIntDivideByZero = 0xC0000094;
inline constexpr uint32_t kCodeIntOverflow = 0xC0000095;
inline constexpr uint32_t kCodePrivInstruction = 0xC0000096;
inline constexpr uint32_t kCodeStackOverflow = 0xC00000FD;
inline constexpr uint32_t kCodeCppException = 0xE06D7363;

struct ExceptionRecord
{
    uint32_t code = 0;
    uint32_t flags = 0;
    uint64_t address = 0;      // the faulting instruction, or the caller's return address
    int32_t signal = 0;        // the reporting signal; 0 for none
    int32_t signalCode = 0;    // its si_code
    uint64_t faultAddress = 0; // si_addr: the data address of a memory fault
    int32_t senderPid = 0;     // for a signal sent by a process
    uint32_t senderUid = 0;
};

struct ExceptionPointers
{
    ExceptionRecord* record = nullptr;
    const ucontext_t* context = nullptr;
};

// Whether a signal was raised by the processor (a fault) rather than sent by
// software (kill, raise, abort, sigqueue).
bool IsHardwareSignal(int signal, int signalCode);

// The structured-exception code of a fault reported by `signal`;
// `stackPointer` tells a stack overflow (a memory fault next to the stack
// pointer) from another access violation. 0 for a signal that is no fault.
// Async-signal-safe.
uint32_t ExceptionCodeFromSignal(int signal, int signalCode, uint64_t faultAddress, uint64_t stackPointer);

// Fills a record from a signal's information and context. Async-signal-safe.
void FillRecordFromSignal(ExceptionRecord& record, int signal, const siginfo_t* info, const ucontext_t* context);

// The instruction and stack pointers of a context (0 without one).
// Async-signal-safe.
uint64_t ContextInstructionPointer(const ucontext_t* context);
uint64_t ContextStackPointer(const ucontext_t* context);

// Builds exception information for an event without a fault: a record with
// `code` whose address is the caller's return address, and the caller's
// context. Both stay allocated for the rest of the process (the process is
// failing; the information may be read until it ends).
ExceptionPointers* CaptureExceptionPointers(uint32_t code);

} // namespace orvia
