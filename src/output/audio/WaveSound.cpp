#include "output/audio/WaveSound.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace orvia {

namespace {

constexpr uint16_t kFormatPcm = 1;

uint32_t Le32(std::span<const uint8_t> b, std::size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16
        | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Le16(std::span<const uint8_t> b, std::size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool Fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

bool Tag(std::span<const uint8_t> b, std::size_t at, const char* tag)
{
    return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

} // namespace

bool WaveSound::Parse(std::span<const uint8_t> bytes, WaveSound* sound, std::string* error)
{
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return Fail(error, "not a RIFF/WAVE file");
    WaveSound read;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && !haveData) {
        const uint32_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body)
            return Fail(error, "a chunk runs past the end of the file");
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16)
                return Fail(error, "the format chunk is too short");
            if (Le16(bytes, body) != kFormatPcm)
                return Fail(error, "the sound is not PCM");
            read.channels = Le16(bytes, body + 2);
            read.sampleRate = static_cast<int32_t>(std::min<uint32_t>(Le32(bytes, body + 4), 1u << 30));
            read.bitsPerSample = Le16(bytes, body + 14);
            if (read.channels < 1 || read.channels > 2)
                return Fail(error, "only one or two channels are played");
            if (read.bitsPerSample != 8 && read.bitsPerSample != 16)
                return Fail(error, "only 8 and 16-bit samples are played");
            if (read.sampleRate < 8000 || read.sampleRate > 192000)
                return Fail(error, "the sample rate is out of range");
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat)
                return Fail(error, "the data comes before its format");
            const std::size_t whole = size - size % static_cast<uint32_t>(read.FrameBytes());
            read.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                bytes.begin() + static_cast<std::ptrdiff_t>(body + whole));
            haveData = true;
        }
        // Chunks are padded to an even size.
        const std::size_t next = body + size + (size & 1u);
        if (next <= at)
            break;
        at = next;
    }
    if (!haveFormat)
        return Fail(error, "no format chunk");
    if (!haveData)
        return Fail(error, "no data chunk");
    *sound = std::move(read);
    return true;
}

bool WaveSound::Load(const std::string& path, WaveSound* sound, std::string* error, std::size_t maxBytes)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return Fail(error, "the file cannot be opened");
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes)
        return Fail(error, "the file is too large for a sound");
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail(error, "the file cannot be read");
    return Parse(bytes, sound, error);
}

} // namespace orvia
