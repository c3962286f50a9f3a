#include "core/crash/ExceptionPointers.h"

#include <new>

namespace orvia {

namespace {

// A memory fault this close to the stack pointer ran off the end of the stack.
constexpr uint64_t kStackOverflowDistance = 64 * 1024;

uint32_t SegvCode(uint64_t faultAddress, uint64_t stackPointer)
{
    if (stackPointer != 0) {
        const uint64_t distance =
            faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
        if (distance < kStackOverflowDistance)
            return kCodeStackOverflow;
    }
    return kCodeAccessViolation;
}

uint32_t FpeCode(int signalCode)
{
    switch (signalCode) {
    case FPE_INTDIV: return kCodeIntDivideByZero;
    case FPE_INTOVF: return kCodeIntOverflow;
    case FPE_FLTDIV: return kCodeFltDivideByZero;
    case FPE_FLTOVF: return kCodeFltOverflow;
    case FPE_FLTUND: return kCodeFltUnderflow;
    case FPE_FLTRES: return kCodeFltInexact;
    case FPE_FLTINV: return kCodeFltInvalid;
    case FPE_FLTSUB: return kCodeFltDenormal;
    default: return kCodeFltInvalid;
    }
}

uint32_t IllCode(int signalCode)
{
    return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? kCodePrivInstruction : kCodeIllegalInstruction;
}

} // namespace

bool IsHardwareSignal(int signal, int signalCode)
{
    const bool faultSignal = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL
                             || signal == SIGTRAP;
    // Software sends (kill, tgkill, sigqueue, raise) carry si_code <= 0.
    return faultSignal && signalCode > 0;
}

uint32_t ExceptionCodeFromSignal(int signal, int signalCode, uint64_t faultAddress, uint64_t stackPointer)
{
    switch (signal) {
    case SIGSEGV: return SegvCode(faultAddress, stackPointer);
    case SIGBUS: return signalCode == BUS_ADRALN ? kCodeMisalignment : kCodeInPageError;
    case SIGFPE: return FpeCode(signalCode);
    case SIGILL: return IllCode(signalCode);
    case SIGTRAP: return signalCode == TRAP_TRACE ? kCodeSingleStep : kCodeBreakpoint;
    default: return 0;
    }
}

uint64_t ContextInstructionPointer(const ucontext_t* context)
{
    if (!context)
        return 0;
#if defined(__x86_64__)
    return static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return context->uc_mcontext.pc;
#else
    return 0;
#endif
}

uint64_t ContextStackPointer(const ucontext_t* context)
{
    if (!context)
        return 0;
#if defined(__x86_64__)
    return static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return context->uc_mcontext.sp;
#else
    return 0;
#endif
}

void FillRecordFromSignal(ExceptionRecord& record, int signal, const siginfo_t* info, const ucontext_t* context)
{
    record = ExceptionRecord{};
    record.signal = signal;
    record.signalCode = info ? info->si_code : 0;
    const bool hardware = IsHardwareSignal(signal, record.signalCode);
    record.faultAddress = info && hardware ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    if (info && !hardware) {
        record.senderPid = info->si_pid;
        record.senderUid = info->si_uid;
    }
    const uint64_t pc = ContextInstructionPointer(context);
    record.address = pc;
    record.code = hardware
                      ? ExceptionCodeFromSignal(signal, record.signalCode, record.faultAddress,
                                                ContextStackPointer(context))
                      : 0;
}

__attribute__((noinline)) ExceptionPointers* CaptureExceptionPointers(uint32_t code)
{
    auto* record = new (std::nothrow) ExceptionRecord;
    auto* context = new (std::nothrow) ucontext_t{};
    auto* pointers = new (std::nothrow) ExceptionPointers;
    if (!record || !context || !pointers) {
        // Out of memory (the allocation-failure source): one static slot.
        delete record;
        delete context;
        delete pointers;
        static ExceptionRecord s_record;
        static ucontext_t s_context;
        static ExceptionPointers s_pointers;
        record = &s_record;
        context = &s_context;
        pointers = &s_pointers;
    }
    record->code = code;
    record->address = reinterpret_cast<uint64_t>(__builtin_return_address(0));
    getcontext(context);
    pointers->record = record;
    pointers->context = context;
    return pointers;
}

} // namespace orvia
