#include "core/crash/CpuRegisters.h"

#include <cstring>
#include <iterator>
#include <sys/user.h>

namespace orvia {

namespace {

constexpr const char* kX86Names[] = {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp", "r8",
                                     "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rip", "eflags"};

constexpr const char* kArm64Names[] = {"x0",  "x1",  "x2",  "x3",  "x4",  "x5",  "x6",  "x7",  "x8",
                                       "x9",  "x10", "x11", "x12", "x13", "x14", "x15", "x16", "x17",
                                       "x18", "x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26",
                                       "x27", "x28", "x29", "x30", "sp",  "pc",  "pstate"};

} // namespace

CpuArch CpuRegisters::HostArch()
{
#if defined(__x86_64__)
    return CpuArch::X86_64;
#elif defined(__aarch64__)
    return CpuArch::AArch64;
#else
    return CpuArch::Unknown;
#endif
}

size_t CpuRegisters::Count(CpuArch arch)
{
    switch (arch) {
    case CpuArch::X86_64: return std::size(kX86Names);
    case CpuArch::AArch64: return std::size(kArm64Names);
    default: return 0;
    }
}

const char* CpuRegisters::Name(CpuArch arch, size_t index)
{
    if (index >= Count(arch))
        return "?";
    return arch == CpuArch::X86_64 ? kX86Names[index] : kArm64Names[index];
}

size_t CpuRegisters::PcIndex(CpuArch arch)
{
    return arch == CpuArch::X86_64 ? 16 : 32;
}

size_t CpuRegisters::SpIndex(CpuArch arch)
{
    return arch == CpuArch::X86_64 ? 7 : 31;
}

size_t CpuRegisters::FpIndex(CpuArch arch)
{
    return arch == CpuArch::X86_64 ? 6 : 29;
}

size_t CpuRegisters::FromContext(const ucontext_t* context, uint64_t* out)
{
    if (!context)
        return 0;
#if defined(__x86_64__)
    const greg_t* g = context->uc_mcontext.gregs;
    const int order[] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP, REG_R8,
                         REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP, REG_EFL};
    for (size_t i = 0; i < std::size(order); ++i)
        out[i] = static_cast<uint64_t>(g[order[i]]);
    return std::size(order);
#elif defined(__aarch64__)
    const auto& m = context->uc_mcontext;
    for (size_t i = 0; i < 31; ++i)
        out[i] = m.regs[i];
    out[31] = m.sp;
    out[32] = m.pc;
    out[33] = m.pstate;
    return 34;
#else
    (void)out;
    return 0;
#endif
}

size_t CpuRegisters::FromPtrace(const void* block, size_t size, uint64_t* out)
{
#if defined(__x86_64__)
    user_regs_struct r{};
    if (size < sizeof r)
        return 0;
    std::memcpy(&r, block, sizeof r);
    const uint64_t values[] = {r.rax, r.rbx, r.rcx, r.rdx, r.rsi, r.rdi, r.rbp, r.rsp, r.r8,
                               r.r9,  r.r10, r.r11, r.r12, r.r13, r.r14, r.r15, r.rip, r.eflags};
    std::memcpy(out, values, sizeof values);
    return std::size(values);
#elif defined(__aarch64__)
    user_regs_struct r{};
    if (size < sizeof r)
        return 0;
    std::memcpy(&r, block, sizeof r);
    for (size_t i = 0; i < 31; ++i)
        out[i] = r.regs[i];
    out[31] = r.sp;
    out[32] = r.pc;
    out[33] = r.pstate;
    return 34;
#else
    (void)block;
    (void)size;
    (void)out;
    return 0;
#endif
}

} // namespace orvia
