#pragma once

// CrashProtocol: the messages between a crashing process (MiniDumpStarter)
// and the crash service (orvia-crashsvc), one record each on a message-mode
// local socket.
//
// Every message starts with a 32-bit magic, a 16-bit version and a 16-bit
// kind; numbers are little-endian; texts are UTF-8 with a 16-bit byte count
// and no terminating NUL.
//
//   settings request  (kind 1): flags u32, folder, file name
//   exception request (kind 2): thread id u32, process id u32, trigger u32,
//       options u32, record (code u32, flags u32, address u64, signal i32,
//       signal code i32, fault address u64, sender pid i32, sender uid u32),
//       architecture u32, register count u32 + registers u64[], frame count
//       u32 + frame addresses u64[], log file path
//   reply (both kinds): kind u16, accepted u32 (1 done, 0 refused), the path
//       of the report written (exception) or to be written (settings), and
//       the reason of a refusal
//
// Decoding checks every count and length against its cap and the message's
// size, and refuses trailing bytes, so a malformed message is refused with a
// reason and never read past its end. Encoding and reply decoding neither
// allocate nor lock: a signal handler uses them on buffers prepared in
// advance.

#include "core/crash/CpuRegisters.h"
#include "core/crash/ExceptionPointers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

inline constexpr size_t kCrashMaxFrames = 128;
inline constexpr size_t kCrashMaxPathBytes = 4095;   // a folder or a log file path
inline constexpr size_t kCrashMaxFileNameBytes = 255;
inline constexpr size_t kCrashMaxReasonBytes = 511;

struct CrashSettingsRequest
{
    uint32_t flags = 0;
    std::string folder;
    std::string fileName;
};

struct CrashExceptionRequest
{
    static constexpr uint32_t kOptionClientLogged = 0x1; // the client logged the event itself
    static constexpr uint32_t kOptionExits = 0x2;        // the process ends after this report

    uint32_t threadId = 0;
    uint32_t processId = 0;
    uint32_t trigger = 0;
    uint32_t options = 0;
    ExceptionRecord record;
    uint32_t arch = 0;
    uint32_t registerCount = 0;
    uint64_t registers[CpuRegisters::kMaxRegisters] = {};
    uint32_t frameCount = 0;
    uint64_t frames[kCrashMaxFrames] = {};
    uint32_t logPathLength = 0;
    char logPath[kCrashMaxPathBytes + 1] = {};
};

struct CrashReply
{
    uint16_t kind = 0;
    uint32_t accepted = 0;
    uint32_t pathLength = 0;
    char path[kCrashMaxPathBytes + 1 + kCrashMaxFileNameBytes + 1] = {};
    uint32_t reasonLength = 0;
    char reason[kCrashMaxReasonBytes + 1] = {};
};

class CrashProtocol
{
public:
    static constexpr uint32_t kRequestMagic = 0x4352564F; // "OVRC"
    static constexpr uint32_t kReplyMagic = 0x5052564F;   // "OVRP"
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kKindSettings = 1;
    static constexpr uint16_t kKindException = 2;

    static constexpr size_t kMaxReplyPathBytes = kCrashMaxPathBytes + 1 + kCrashMaxFileNameBytes;
    // No valid message is larger.
    static constexpr size_t kMaxMessageBytes = 16384;

    // Encode into `out`; the message's size, or 0 when a field is over its
    // cap or the buffer is too small. Async-signal-safe.
    static size_t EncodeSettings(uint32_t flags, const char* folder, size_t folderLength, const char* fileName,
                                 size_t fileNameLength, uint8_t* out, size_t capacity);
    static size_t EncodeException(const CrashExceptionRequest& request, uint8_t* out, size_t capacity);
    // Decodes a reply to a request of `kind`; false for anything else.
    // Async-signal-safe.
    static bool DecodeReply(const uint8_t* data, size_t size, uint16_t kind, CrashReply& reply);

    // Service side: the kind of a request (0 when the header is not ours),
    // and the two decoders; false with the reason in *error.
    static uint16_t RequestKind(const uint8_t* data, size_t size, std::string* error);
    static bool DecodeSettings(const uint8_t* data, size_t size, CrashSettingsRequest& request, std::string* error);
    static bool DecodeException(const uint8_t* data, size_t size, CrashExceptionRequest& request,
                                std::string* error);
    // Texts longer than their caps are cut.
    static std::vector<uint8_t> EncodeReply(uint16_t kind, bool accepted, const std::string& path,
                                            const std::string& reason);
};

} // namespace orvia
