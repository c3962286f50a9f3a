#pragma once

// The requests and replies between CAvLocalPipeClient and the media service
// orvia-avsvc (docs/formats/media-service.md). Every request is one message
// of little-endian 32-bit words, the first the command; every reply one
// message that begins with an HRESULT. Frames and sound chunks lie at offset
// 0 of the shared memory named like the service's socket.

#include "platform/archive/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace orvia {

enum class MediaCommand : uint32_t
{
    Open = 1,
    Close = 2,
    Prefetch = 3,
    Start = 4,
    Stop = 5,
    Fetch = 6,
    Shutdown = 7,
    Wait = 8,
    SeekFrame = 9,
    GetWidth = 10,
    GetHeight = 11,
    GetBitDepth = 12,
    GetFrameCount = 13,
    GetFrameRate = 14,
    AudioChunk = 15,
    GetCodecTag = 16,
    GetAudioChannels = 17,
    GetAudioSampleRate = 18,
    GetAudioSampleCount = 19,
    // Ours: a path of any length (up to kMaxLongPathBytes): the command, the
    // path's byte count, then the path's bytes without a terminating NUL.
    OpenLongPath = 20,
};

struct MediaServiceProtocol
{
    static constexpr const char* kServiceName = "orvia-avsvc";
    // The fixed path field of the Open request, terminating NUL included.
    static constexpr size_t kOpenPathBytes = 260;
    static constexpr size_t kOpenRequestBytes = 4 + kOpenPathBytes;
    static constexpr size_t kFetchRequestBytes = 12;
    static constexpr size_t kMaxLongPathBytes = 65536;
    // The sound travels in chunks of at most this many bytes.
    static constexpr uint32_t kAudioChunkBytes = 1024 * 1024;
    // The largest picture the service maps: 8192 x 8192 BGRA.
    static constexpr uint64_t kMaxFrameBytes = 8192ull * 8192 * 4;

    // The socket and the shared memory of the service with process id `pid`.
    static std::string ChannelName(pid_t pid) { return std::string(kServiceName) + "." + std::to_string(pid); }

    static void PutWord(uint8_t* at, uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
            at[b] = static_cast<uint8_t>(value >> (8 * b));
    }
    static uint32_t GetWord(const uint8_t* at) { return ReadLittleEndian32(at); }
};

} // namespace orvia
