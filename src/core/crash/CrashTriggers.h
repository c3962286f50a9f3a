#pragma once

// The trigger word of the crash handler and the dump-type flags handed to the
// crash service.
//
// Trigger word: the low 16 bits choose which event sources write a report
// (one bit per source); the high 16 bits choose which sources end the process
// afterwards (the same bits shifted left by 16). Bit 0x1000 of the low half is
// a switch, not a source: skip an event whose code and address equal those of
// the last report.
//
// On this system a hardware fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL raised by
// the processor) is the unhandled fault of source 0x2; the signal sources
// (0x40 to 0x800) are signals sent by software (raise, kill, abort). Source
// 0x8 is a pure virtual call; source 0x10 has no event here and never fires.

#include <cstdint>
#include <string>

namespace orvia {

inline constexpr uint32_t kTriggerTranslatedFault = 0x1;   // "Any Win32 Exception"
inline constexpr uint32_t kTriggerUnhandledFault = 0x2;    // "Unhandled Win32 Exception"
inline constexpr uint32_t kTriggerTerminate = 0x4;         // "Unhandled C++ Exception"
inline constexpr uint32_t kTriggerPureCall = 0x8;          // "Pure Virtual Function Call"
inline constexpr uint32_t kTriggerInvalidParameter = 0x10; // "CRT Invalid Parameter"
inline constexpr uint32_t kTriggerAllocation = 0x20;       // "Memory allocation failure"
inline constexpr uint32_t kTriggerSigAbrt = 0x40;
inline constexpr uint32_t kTriggerSigFpe = 0x80;
inline constexpr uint32_t kTriggerSigIll = 0x100;
inline constexpr uint32_t kTriggerSigInt = 0x200;
inline constexpr uint32_t kTriggerSigSegv = 0x400;
inline constexpr uint32_t kTriggerSigTerm = 0x800;
inline constexpr uint32_t kTriggerPreventDuplicates = 0x1000;

// Settings before anything was stored, and for a key without "TRIGGERS".
inline constexpr uint32_t kInitialTriggers = 0x3;
inline constexpr uint32_t kMissingTriggers = 0x20003;

// Every dump-type flag the service knows (0x1 to 0x40000).
inline constexpr uint32_t kKnownDumpFlags = 0x7FFFF;
// Dump flags the report acts on; the others are recorded in it unchanged.
inline constexpr uint32_t kDumpHandleData = 0x4;  // lists the open descriptors
inline constexpr uint32_t kDumpScanMemory = 0x10; // adds the crashing thread's stack words

// The exit code of a process that ends itself after an exit trigger.
inline constexpr int kCrashExitCode = 1;

// The preference page's label of one source bit; "" for a bit without one.
const char* CrashTriggerLabel(uint32_t bit);
// The labels of every bit set in the low half of `word`, joined by ", ".
std::string CrashTriggerLabels(uint32_t word);
// The names of the dump-type flags set in `flags` ("Dump Data Segments, ..."),
// with unknown bits as one hexadecimal value.
std::string DumpFlagNames(uint32_t flags);

} // namespace orvia
