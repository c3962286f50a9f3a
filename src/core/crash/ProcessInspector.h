#pragma once

// ProcessInspector: reads the threads of a crashed process from outside, for
// the crash service.
//
// Each thread other than the crashing one is stopped briefly with ptrace
// (PTRACE_SEIZE + PTRACE_INTERRUPT, so that no signal is sent to it), its
// registers are read (NT_PRSTATUS), its stack is walked, and it is let go
// (PTRACE_DETACH). A thread that does not stop within the bound (in an
// uninterruptible wait) is reported without registers.
//
// Stack walk: first the frame-pointer chain; when that breaks at once (code
// built without frame pointers, such as the C library), the stack is scanned
// for words that point just behind a call instruction in executable memory.
// Scanned frames are marked: they may include stale return addresses.

#include "core/crash/CpuRegisters.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvia {

struct StackFrame
{
    uint64_t address = 0;
    bool scanned = false; // found by scanning, not by the frame chain
};

struct ThreadSnapshot
{
    pid_t tid = 0;
    std::string name;  // /proc/<pid>/task/<tid>/comm
    std::string state; // "S (sleeping)"
    bool stopped = false;
    std::string error; // why registers are missing
    std::vector<uint64_t> registers;
    std::vector<StackFrame> frames;
};

class ProcessInspector
{
public:
    // Reads `size` bytes at `address` of the inspected process.
    using MemoryReader = std::function<bool(uint64_t address, void* out, size_t size)>;
    using CodeTest = std::function<bool(uint64_t address)>;

    static constexpr size_t kMaxFrames = 64;
    static constexpr size_t kScanBytes = 32 * 1024;

    explicit ProcessInspector(pid_t pid);

    pid_t Pid() const { return m_pid; }
    // The process's thread ids, in the order the kernel lists them.
    std::vector<pid_t> Threads() const;
    std::string ThreadName(pid_t tid) const;
    std::string ThreadState(pid_t tid) const;
    bool ReadMemory(uint64_t address, void* out, size_t size) const;
    // Reads a whole /proc/<pid>/<name> file (at most `cap` bytes).
    std::string ReadProcFile(const std::string& name, size_t cap = 1024 * 1024) const;

    // Stops, reads and lets go of one thread (never the caller's own).
    ThreadSnapshot Capture(pid_t tid, const CodeTest& isCode, int stopTimeoutMs) const;

    // Walks a stack from a register set: the instruction pointer, then the
    // frame chain or, when it breaks at once, the scanned frames.
    static std::vector<StackFrame> WalkStack(CpuArch arch, const std::vector<uint64_t>& registers,
                                             const MemoryReader& read, const CodeTest& isCode);
    // Whether the instruction just before `returnAddress` is a call.
    static bool FollowsCall(CpuArch arch, uint64_t returnAddress, const MemoryReader& read);

private:
    pid_t m_pid;
};

} // namespace orvia
