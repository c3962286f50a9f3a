#pragma once

// WaveSound: the PCM sound of a RIFF/WAVE file (an alarm's sound): 8-bit
// unsigned or 16-bit signed little-endian samples, one or two channels,
// 8000 to 192000 samples a second. Parse answers false with a reason for
// anything else (another format, a chunk that runs past the end, no
// "fmt " or "data" chunk), never reading outside the bytes given.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvia {

struct WaveSound
{
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    std::vector<uint8_t> samples;  // interleaved frames, as stored

    int32_t FrameBytes() const { return channels * bitsPerSample / 8; }
    int64_t FrameCount() const { return FrameBytes() > 0 ? static_cast<int64_t>(samples.size()) / FrameBytes() : 0; }

    static bool Parse(std::span<const uint8_t> bytes, WaveSound* sound, std::string* error);
    // Reads and parses a file of at most `maxBytes`.
    static bool Load(const std::string& path, WaveSound* sound, std::string* error,
                     std::size_t maxBytes = 64u << 20);
};

} // namespace orvia
