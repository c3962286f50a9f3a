#include "core/crash/CrashReportWriter.h"

#include "core/crash/CrashSignals.h"
#include "core/crash/CrashTriggers.h"
#include "core/crash/ProcessInspector.h"
#include "core/crash/SeException.h"
#include "core/crash/Symbolizer.h"

#include <algorithm>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr int kThreadStopTimeoutMs = 200;
constexpr int kSymbolTimeoutMs = 5000;
constexpr size_t kTailBytes = 256 * 1024;
constexpr size_t kStackDumpBytes = 512;

std::string Hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

std::string Hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string Now()
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Indent(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out += "  " + text.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string RegisterBlock(CpuArch arch, const uint64_t* values, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        char cell[48];
        std::snprintf(cell, sizeof cell, "%-7s0x%016" PRIx64, CpuRegisters::Name(arch, i), values[i]);
        out += "  " + std::string(cell) + (i % 4 == 3 || i + 1 == count ? "\n" : "");
    }
    return out;
}

std::string FrameLine(size_t index, uint64_t address, const std::string& description, const char* note)
{
    char head[48];
    std::snprintf(head, sizeof head, "  #%-3zu 0x%016" PRIx64 " ", index, address);
    return head + description + note + "\n";
}

// The index of the faulting instruction among the crashing thread's frames;
// the frames before it belong to the crash handler.
size_t FaultIndex(const CrashExceptionRequest& r)
{
    for (uint32_t i = 0; i < r.frameCount; ++i) {
        if (r.frames[i] == r.record.address)
            return i;
    }
    return r.frameCount;
}

// The address to look a crashing-thread frame up by: a return address minus
// one (inside the call), except for the faulting instruction itself and the
// signal trampoline just above it, whose addresses are exact.
uint64_t CrashLookup(const CrashExceptionRequest& r, size_t index, size_t fault)
{
    const bool exact = index == fault || (fault < r.frameCount && index + 1 == fault);
    return exact ? r.frames[index] : r.frames[index] - 1;
}

std::string CmdLine(const ProcessInspector& process)
{
    std::string text = process.ReadProcFile("cmdline", 8192);
    std::replace(text.begin(), text.end(), '\0', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ExecutableOf(pid_t pid)
{
    char path[4096];
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("(unknown)");
}

std::string EventSection(const CrashExceptionRequest& r, uint32_t flags, const std::string& reportPath,
                         const ProcessInspector& process)
{
    const ExceptionRecord& e = r.record;
    std::string out = "Orvia crash report\n";
    out += "Report:          " + reportPath + "\n";
    out += "Written:         " + Now() + " by orvia-crashsvc\n";
    out += "Process:         " + std::to_string(r.processId) + " " + ExecutableOf(process.Pid()) + "\n";
    out += "Command line:    " + CmdLine(process) + "\n";
    out += "Thread:          " + std::to_string(r.threadId) + " \"" + process.ThreadName(static_cast<pid_t>(r.threadId))
           + "\"\n";
    out += "Trigger:         " + Hex(r.trigger) + " (" + CrashTriggerLabels(r.trigger) + ")\n";
    if (e.signal != 0) {
        out += "Signal:          " + std::to_string(e.signal) + " (" + CrashSignals::SignalName(e.signal) + "), code "
               + std::to_string(e.signalCode) + " (" + CrashReportWriter::SignalCodeName(e.signal, e.signalCode)
               + ")\n";
        if (IsHardwareSignal(e.signal, e.signalCode))
            out += "Fault address:   " + Hex(e.faultAddress) + "\n";
        else
            out += "Sent by:         pid " + std::to_string(e.senderPid) + ", uid " + std::to_string(e.senderUid) + "\n";
    }
    if (e.code != 0)
        out += "Exception:       " + Hex32(e.code) + " " + ExceptionCodeName(e.code) + "\n";
    out += "Address:         " + Hex(e.address) + "\n";
    out += "Dump flags:      " + Hex(flags) + " (" + DumpFlagNames(flags) + ")\n";
    out += std::string("Process ends:    ") + ((r.options & CrashExceptionRequest::kOptionExits) ? "yes" : "no")
           + "\n\n";
    return out;
}

std::string CrashingThreadSection(const CrashExceptionRequest& r, const Symbolizer& symbols)
{
    const CpuArch arch = static_cast<CpuArch>(r.arch);
    std::string out = "Registers of the crashing thread " + std::to_string(r.threadId) + ":\n";
    out += r.registerCount > 0 ? RegisterBlock(arch, r.registers, r.registerCount) : "  (no context)\n";
    out += "\nStack of the crashing thread " + std::to_string(r.threadId) + ":\n";
    const size_t fault = FaultIndex(r);
    for (uint32_t i = 0; i < r.frameCount; ++i) {
        const uint64_t lookup = CrashLookup(r, i, fault);
        const char* note = i < fault && fault < r.frameCount ? "  (crash handler)" : i == fault ? "  <-- fault" : "";
        out += FrameLine(i, r.frames[i], symbols.Describe(r.frames[i], lookup), note);
    }
    if (r.frameCount == 0)
        out += "  (no frames)\n";
    if (fault == r.frameCount && r.record.address != 0)
        out += "  faulting instruction: " + Hex(r.record.address) + " " + symbols.Describe(r.record.address) + "\n";
    return out + "\n";
}

std::string ThreadSection(const ThreadSnapshot& t, const Symbolizer& symbols)
{
    std::string out = "Thread " + std::to_string(t.tid) + " \"" + t.name + "\" " + t.state + ":\n";
    if (!t.error.empty())
        out += "  (" + t.error + ")\n";
    const CpuArch arch = CpuRegisters::HostArch();
    if (!t.registers.empty())
        out += RegisterBlock(arch, t.registers.data(), t.registers.size());
    for (size_t i = 0; i < t.frames.size(); ++i) {
        const StackFrame& f = t.frames[i];
        const uint64_t lookup = i == 0 ? f.address : f.address - 1;
        out += FrameLine(i, f.address, symbols.Describe(f.address, lookup), f.scanned ? "  (scanned)" : "");
    }
    return out + "\n";
}

std::string DescriptorSection(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    std::string out = "Open descriptors:\n";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return out + "  (cannot be read)\n\n";
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        char target[4096];
        const ssize_t n = readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        out += "  " + std::string(entry->d_name) + " -> " + (n > 0 ? std::string(target, static_cast<size_t>(n)) : "?")
               + "\n";
    }
    closedir(dir);
    return out + "\n";
}

std::string StackWordsSection(const CrashExceptionRequest& r, const ProcessInspector& process)
{
    const CpuArch arch = static_cast<CpuArch>(r.arch);
    if (r.registerCount <= CpuRegisters::SpIndex(arch))
        return std::string();
    const uint64_t sp = r.registers[CpuRegisters::SpIndex(arch)];
    uint64_t words[kStackDumpBytes / 8] = {};
    std::string out = "Stack memory of the crashing thread from " + Hex(sp) + ":\n";
    if (!process.ReadMemory(sp, words, sizeof words))
        return out + "  (cannot be read)\n\n";
    for (size_t i = 0; i < std::size(words); i += 4) {
        char line[128];
        std::snprintf(line, sizeof line, "  0x%016" PRIx64 ": %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n",
                      sp + i * 8, words[i], words[i + 1], words[i + 2], words[i + 3]);
        out += line;
    }
    return out + "\n";
}

} // namespace

CrashReportWriter::CrashReportWriter(std::string addr2line)
    : m_addr2line(std::move(addr2line))
{
}

std::string CrashReportWriter::Compose(const CrashExceptionRequest& r, uint32_t flags, const std::string& reportPath,
                                       const std::string& logPath) const
{
    const ProcessInspector process(static_cast<pid_t>(r.processId));
    const std::string maps = process.ReadProcFile("maps", 4 * 1024 * 1024);
    Symbolizer symbols(Symbolizer::ParseMaps(maps), m_addr2line);
    const auto isCode = [&symbols](uint64_t a) { return symbols.IsCode(a); };

    std::vector<ThreadSnapshot> threads;
    size_t skipped = 0;
    for (pid_t tid : process.Threads()) {
        if (tid == static_cast<pid_t>(r.threadId))
            continue;
        if (threads.size() >= kMaxThreads) {
            ++skipped;
            continue;
        }
        threads.push_back(process.Capture(tid, isCode, kThreadStopTimeoutMs));
    }

    std::vector<uint64_t> lookups;
    const size_t fault = FaultIndex(r);
    for (uint32_t i = 0; i < r.frameCount; ++i)
        lookups.push_back(CrashLookup(r, i, fault));
    lookups.push_back(r.record.address);
    for (const ThreadSnapshot& t : threads) {
        for (size_t i = 0; i < t.frames.size(); ++i)
            lookups.push_back(i == 0 ? t.frames[i].address : t.frames[i].address - 1);
    }
    symbols.Resolve(lookups, kSymbolTimeoutMs);

    std::string out = EventSection(r, flags, reportPath, process);
    out += CrashingThreadSection(r, symbols);
    for (const ThreadSnapshot& t : threads)
        out += ThreadSection(t, symbols);
    if (skipped > 0)
        out += std::to_string(skipped) + " more threads were not read\n\n";
    out += "Memory map:\n" + (maps.empty() ? std::string("  (cannot be read)\n") : Indent(maps)) + "\n";
    const std::string status = process.ReadProcFile("status", 64 * 1024);
    out += "Process status:\n" + (status.empty() ? std::string("  (cannot be read)\n") : Indent(status)) + "\n";
    if (flags & kDumpHandleData)
        out += DescriptorSection(process.Pid());
    if (flags & kDumpScanMemory)
        out += StackWordsSection(r, process);
    if (!logPath.empty()) {
        const std::string tail = FileTail(logPath, kLogTailLines);
        out += "Log tail (" + logPath + "):\n" + (tail.empty() ? std::string("  (cannot be read)\n") : Indent(tail));
    }
    return out;
}

std::string CrashReportWriter::FileTail(const std::string& path, size_t lines)
{
    // Non-blocking, so that a FIFO in the log's place cannot hold the service.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    struct stat st{};
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t start = st.st_size > static_cast<off_t>(kTailBytes) ? st.st_size - static_cast<off_t>(kTailBytes) : 0;
        text.resize(static_cast<size_t>(st.st_size - start));
        const ssize_t n = pread(fd, text.data(), text.size(), start);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    close(fd);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    size_t cut = text.size();
    for (size_t found = 0; found < lines && cut != std::string::npos && cut > 0;) {
        cut = text.rfind('\n', cut - 1);
        if (cut != std::string::npos)
            ++found;
    }
    return cut == std::string::npos || cut == 0 ? text : text.substr(cut + 1);
}

std::string CrashReportWriter::SignalCodeName(int signal, int code)
{
    struct Name
    {
        int signal; // 0: any signal
        int code;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {0, SI_USER, "SI_USER"},          {0, SI_KERNEL, "SI_KERNEL"},      {0, SI_QUEUE, "SI_QUEUE"},
        {0, SI_TKILL, "SI_TKILL"},        {SIGSEGV, SEGV_MAPERR, "SEGV_MAPERR"}, {SIGSEGV, SEGV_ACCERR, "SEGV_ACCERR"},
        {SIGBUS, BUS_ADRALN, "BUS_ADRALN"}, {SIGBUS, BUS_ADRERR, "BUS_ADRERR"}, {SIGBUS, BUS_OBJERR, "BUS_OBJERR"},
        {SIGFPE, FPE_INTDIV, "FPE_INTDIV"}, {SIGFPE, FPE_INTOVF, "FPE_INTOVF"}, {SIGFPE, FPE_FLTDIV, "FPE_FLTDIV"},
        {SIGFPE, FPE_FLTOVF, "FPE_FLTOVF"}, {SIGFPE, FPE_FLTUND, "FPE_FLTUND"}, {SIGFPE, FPE_FLTRES, "FPE_FLTRES"},
        {SIGFPE, FPE_FLTINV, "FPE_FLTINV"}, {SIGFPE, FPE_FLTSUB, "FPE_FLTSUB"}, {SIGILL, ILL_ILLOPC, "ILL_ILLOPC"},
        {SIGILL, ILL_ILLOPN, "ILL_ILLOPN"}, {SIGILL, ILL_ILLADR, "ILL_ILLADR"}, {SIGILL, ILL_ILLTRP, "ILL_ILLTRP"},
        {SIGILL, ILL_PRVOPC, "ILL_PRVOPC"}, {SIGILL, ILL_PRVREG, "ILL_PRVREG"}, {SIGILL, ILL_COPROC, "ILL_COPROC"},
        {SIGILL, ILL_BADSTK, "ILL_BADSTK"},
    };
    for (const Name& n : kNames) {
        if (n.code == code && (n.signal == 0 ? code <= 0 || code == SI_KERNEL : n.signal == signal))
            return n.name;
    }
    return std::to_string(code);
}

} // namespace orvia
