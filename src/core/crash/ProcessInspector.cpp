#include "core/crash/ProcessInspector.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvia {

namespace {

// The frame chain must stay within this distance above the stack pointer.
constexpr uint64_t kMaxStackSpan = 8ull * 1024 * 1024;

bool ReadWord(const ProcessInspector::MemoryReader& read, uint64_t address, uint64_t* value)
{
    return read(address, value, sizeof *value);
}

std::vector<StackFrame> WalkFramePointers(uint64_t sp, uint64_t fp, const ProcessInspector::MemoryReader& read,
                                          const ProcessInspector::CodeTest& isCode, size_t limit)
{
    std::vector<StackFrame> frames;
    while (frames.size() < limit && fp % 8 == 0 && fp >= sp && fp - sp < kMaxStackSpan) {
        uint64_t next = 0;
        uint64_t ret = 0;
        if (!ReadWord(read, fp, &next) || !ReadWord(read, fp + 8, &ret) || !isCode(ret))
            break;
        frames.push_back({ret, false});
        if (next <= fp)
            break;
        fp = next;
    }
    return frames;
}

std::vector<StackFrame> ScanStack(CpuArch arch, uint64_t sp, const ProcessInspector::MemoryReader& read,
                                  const ProcessInspector::CodeTest& isCode, size_t limit)
{
    std::vector<StackFrame> frames;
    std::vector<uint64_t> words(ProcessInspector::kScanBytes / 8);
    size_t count = words.size();
    // Near the top of the stack less may be readable: halve until it is.
    while (count > 0 && !read(sp, words.data(), count * 8))
        count /= 2;
    for (size_t i = 0; i < count && frames.size() < limit; ++i) {
        if (isCode(words[i]) && ProcessInspector::FollowsCall(arch, words[i], read))
            frames.push_back({words[i], true});
    }
    return frames;
}

bool IsX86Call(const uint8_t* b)
{
    // b holds the 8 bytes before the return address; b[8 - k] is at ret - k.
    if (b[3] == 0xE8) // call rel32
        return true;
    // call r/m64 (FF /2) in its 2- to 7-byte forms.
    for (int k : {2, 3, 4, 6, 7}) {
        if (b[8 - k] == 0xFF && ((b[8 - k + 1] >> 3) & 7) == 2)
            return true;
    }
    return false;
}

bool IsArm64Call(uint32_t instruction)
{
    return (instruction & 0xFC000000u) == 0x94000000u     // BL
           || (instruction & 0xFFFFFC1Fu) == 0xD63F0000u; // BLR
}

std::string ReadSmallFile(const std::string& path, size_t cap)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
        if (text.size() >= cap) {
            text.resize(cap);
            break;
        }
    }
    close(fd);
    return text;
}

bool WaitStopped(pid_t tid, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 2) {
        int status = 0;
        const pid_t r = waitpid(tid, &status, __WALL | WNOHANG);
        if (r == tid)
            return WIFSTOPPED(status);
        if (r < 0 && errno != EINTR)
            return false;
        usleep(2000);
    }
    return false;
}

} // namespace

ProcessInspector::ProcessInspector(pid_t pid)
    : m_pid(pid)
{
}

std::vector<pid_t> ProcessInspector::Threads() const
{
    std::vector<pid_t> tids;
    DIR* dir = opendir(("/proc/" + std::to_string(m_pid) + "/task").c_str());
    if (!dir)
        return tids;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && tid > 0)
            tids.push_back(static_cast<pid_t>(tid));
    }
    closedir(dir);
    return tids;
}

std::string ProcessInspector::ThreadName(pid_t tid) const
{
    std::string name = ReadSmallFile("/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(tid) + "/comm", 64);
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

std::string ProcessInspector::ThreadState(pid_t tid) const
{
    const std::string status =
        ReadSmallFile("/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(tid) + "/status", 8192);
    const size_t at = status.find("\nState:");
    if (at == std::string::npos)
        return std::string();
    const size_t start = status.find_first_not_of(" \t", at + 7);
    const size_t end = status.find('\n', at + 1);
    return start == std::string::npos ? std::string() : status.substr(start, end - start);
}

bool ProcessInspector::ReadMemory(uint64_t address, void* out, size_t size) const
{
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return process_vm_readv(m_pid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

std::string ProcessInspector::ReadProcFile(const std::string& name, size_t cap) const
{
    return ReadSmallFile("/proc/" + std::to_string(m_pid) + "/" + name, cap);
}

ThreadSnapshot ProcessInspector::Capture(pid_t tid, const CodeTest& isCode, int stopTimeoutMs) const
{
    ThreadSnapshot snapshot;
    snapshot.tid = tid;
    snapshot.name = ThreadName(tid);
    snapshot.state = ThreadState(tid);
    if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) {
        snapshot.error = std::string("cannot attach: ") + std::strerror(errno);
        return snapshot;
    }
    if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0 || !WaitStopped(tid, stopTimeoutMs)) {
        snapshot.error = "the thread did not stop";
        ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
        return snapshot;
    }
    snapshot.stopped = true;
    uint8_t block[1024] = {};
    iovec io{block, sizeof block};
    if (ptrace(PTRACE_GETREGSET, tid, reinterpret_cast<void*>(NT_PRSTATUS), &io) == 0) {
        uint64_t values[CpuRegisters::kMaxRegisters] = {};
        const size_t count = CpuRegisters::FromPtrace(block, io.iov_len, values);
        snapshot.registers.assign(values, values + count);
    } else {
        snapshot.error = std::string("cannot read registers: ") + std::strerror(errno);
    }
    // Walk while the thread still stands, so its stack cannot change under us.
    const MemoryReader read = [this](uint64_t a, void* out, size_t n) { return ReadMemory(a, out, n); };
    snapshot.frames = WalkStack(CpuRegisters::HostArch(), snapshot.registers, read, isCode);
    ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
    return snapshot;
}

std::vector<StackFrame> ProcessInspector::WalkStack(CpuArch arch, const std::vector<uint64_t>& registers,
                                                    const MemoryReader& read, const CodeTest& isCode)
{
    std::vector<StackFrame> frames;
    if (registers.size() < CpuRegisters::Count(arch) || CpuRegisters::Count(arch) == 0)
        return frames;
    const uint64_t pc = registers[CpuRegisters::PcIndex(arch)];
    const uint64_t sp = registers[CpuRegisters::SpIndex(arch)];
    const uint64_t fp = registers[CpuRegisters::FpIndex(arch)];
    frames.push_back({pc, false});
    std::vector<StackFrame> chain = WalkFramePointers(sp, fp, read, isCode, kMaxFrames - 1);
    if (chain.size() < 2)
        chain = ScanStack(arch, sp, read, isCode, kMaxFrames - 1);
    frames.insert(frames.end(), chain.begin(), chain.end());
    return frames;
}

bool ProcessInspector::FollowsCall(CpuArch arch, uint64_t returnAddress, const MemoryReader& read)
{
    if (arch == CpuArch::X86_64) {
        uint8_t bytes[8];
        return returnAddress >= 8 && read(returnAddress - 8, bytes, sizeof bytes) && IsX86Call(bytes);
    }
    if (arch == CpuArch::AArch64) {
        uint32_t instruction = 0;
        return returnAddress >= 4 && read(returnAddress - 4, &instruction, 4) && IsArm64Call(instruction);
    }
    return false;
}

} // namespace orvia
