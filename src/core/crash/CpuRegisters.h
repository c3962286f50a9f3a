#pragma once

// CpuRegisters: one thread's integer registers in a fixed order per processor
// architecture, whether they come from a signal's context (the crashing
// thread) or from ptrace (the other threads), so that the report prints them
// the same way.
//
// x86-64: rax rbx rcx rdx rsi rdi rbp rsp r8-r15 rip eflags (18 values).
// AArch64: x0-x30 sp pc pstate (34 values).

#include <cstddef>
#include <cstdint>
#include <ucontext.h>

namespace orvia {

enum class CpuArch : uint32_t { Unknown = 0, X86_64 = 1, AArch64 = 2 };

class CpuRegisters
{
public:
    static constexpr size_t kMaxRegisters = 48;

    // The architecture this program was built for.
    static CpuArch HostArch();
    // How many registers `arch` has; 0 for Unknown.
    static size_t Count(CpuArch arch);
    // The name of register `index` of `arch` ("rip"); "?" out of range.
    static const char* Name(CpuArch arch, size_t index);
    // Index of the instruction pointer, stack pointer and frame pointer.
    static size_t PcIndex(CpuArch arch);
    static size_t SpIndex(CpuArch arch);
    static size_t FpIndex(CpuArch arch);

    // Copies the registers of a signal context into `out` (at least
    // kMaxRegisters values); returns how many. Async-signal-safe.
    static size_t FromContext(const ucontext_t* context, uint64_t* out);
    // The same from the register block that ptrace returns for NT_PRSTATUS
    // (struct user_regs_struct); `size` is its byte count.
    static size_t FromPtrace(const void* block, size_t size, uint64_t* out);
};

} // namespace orvia
