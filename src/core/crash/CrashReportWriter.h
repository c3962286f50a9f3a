#pragma once

// CrashReportWriter: composes the text of one crash report (the ".dmp" file)
// from a crashing process's exception request and what the service reads of
// the process itself.
//
// Contents, in order: the event (trigger, signal and its code, fault address,
// exception code and name, dump flags); the crashing thread's registers and
// stack (unwound by the process itself); every other thread's state,
// registers and stack (read with ptrace); the memory map; the process
// status; with dump flag 0x4 the open descriptors; with 0x10 the crashing
// thread's raw stack words; and the tail of the program's log. Addresses are
// given with their function, source line and module where they can be found.
// Sections that cannot be read say why.

#include "core/crash/CrashProtocol.h"

#include <string>

namespace orvia {

class CrashReportWriter
{
public:
    static constexpr size_t kLogTailLines = 200;
    static constexpr size_t kMaxThreads = 256;

    explicit CrashReportWriter(std::string addr2line);

    // The report text. `logPath` is the log whose tail is added (empty: none).
    std::string Compose(const CrashExceptionRequest& request, uint32_t flags, const std::string& reportPath,
                        const std::string& logPath) const;

    // The last `lines` lines of a regular file (at most 256 KiB read from its
    // end); empty when it cannot be read.
    static std::string FileTail(const std::string& path, size_t lines);
    // "SEGV_MAPERR", "SI_USER", ... for a signal's si_code; a number otherwise.
    static std::string SignalCodeName(int signal, int code);

private:
    std::string m_addr2line;
};

} // namespace orvia
