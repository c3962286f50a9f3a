#include "core/crash/CrashTriggers.h"

#include <cstdio>
#include <iterator>

namespace orvia {

namespace {

// Source labels in bit order from 0x1.
constexpr const char* kTriggerLabels[] = {
    "Any Win32 Exception",          "Unhandled Win32 Exception",      "Unhandled C++ Exception",
    "Pure Virtual Function Call",   "CRT Invalid Parameter",          "Memory allocation failure",
    "Abnormal Termination Signal",  "Floating Point Exception Signal", "Illegal Instruction Signal",
    "External Interrupt Signal",    "Segmentation Fault Signal",      "Termination Request Signal",
    "Prevent Duplicate Dumps",
};

// Dump-type flag names in bit order from 0x1.
constexpr const char* kDumpFlagNames[] = {
    "Dump Data Segments",      "Dump Full Memory",        "Dump Handle Data",        "Filter Memory",
    "Scan Memory",             "Dump Unloaded Modules",   "Dump Indirect References", "Filter Module Paths",
    "Dump Process/Thread Data", "Dump Read/Write Memory", "Skip Optional Data",      "Dump Memory State",
    "Dump Thread State",       "Dump Code Segments",      "Skip Auxiliary State",    "Dump Auxiliary State",
    "Dump Write Copy Memory",  "Skip Inaccessible Memory", "Dump Security Tokens",
};

void AppendSeparated(std::string& out, const char* text)
{
    if (!out.empty())
        out += ", ";
    out += text;
}

} // namespace

const char* CrashTriggerLabel(uint32_t bit)
{
    for (size_t i = 0; i < std::size(kTriggerLabels); ++i) {
        if (bit == (1u << i))
            return kTriggerLabels[i];
    }
    return "";
}

std::string CrashTriggerLabels(uint32_t word)
{
    std::string out;
    for (size_t i = 0; i < std::size(kTriggerLabels); ++i) {
        if (word & (1u << i))
            AppendSeparated(out, kTriggerLabels[i]);
    }
    return out;
}

std::string DumpFlagNames(uint32_t flags)
{
    std::string out;
    for (size_t i = 0; i < std::size(kDumpFlagNames); ++i) {
        if (flags & (1u << i))
            AppendSeparated(out, kDumpFlagNames[i]);
    }
    if (const uint32_t unknown = flags & ~kKnownDumpFlags) {
        char text[32];
        std::snprintf(text, sizeof text, "unknown 0x%X", unknown);
        AppendSeparated(out, text);
    }
    return out;
}

} // namespace orvia
