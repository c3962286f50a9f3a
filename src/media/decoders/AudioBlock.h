#pragma once

// CAudioBlock: a movie's whole sound as the decoders hand it to an output's
// audio clip: a 32-byte header of eight little-endian 32-bit words
// {32, sample frames, channels, 16, sample rate, 1, 0, 0} followed by
// interleaved signed 16-bit samples. The same bytes travel from the media
// service in chunks, so a block read from outside is checked (FromBytes)
// before anything trusts its sizes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class CAudioBlock
{
public:
    static constexpr uint32_t kHeaderBytes = 32;
    static constexpr uint32_t kBitsPerSample = 16;
    // The most sample frames a block may hold: four hours at 48 kHz, so that a
    // damaged duration can never ask for more memory than a real movie needs.
    static constexpr uint64_t kMaxFrames = 48000ull * 60 * 60 * 4;
    static constexpr uint32_t kMaxChannels = 16;

    CAudioBlock() = default;
    // A block of `frames` zero samples; empty when the shape is out of bounds.
    CAudioBlock(uint32_t frames, uint32_t channels, uint32_t sampleRate);

    // The total bytes a header announces (header plus samples), or 0 when
    // the header is not one of ours or is out of bounds.
    static size_t AnnouncedSize(const uint8_t* header, size_t available);
    // The block held by exactly `size` bytes; false when the header is not
    // valid or announces another size.
    static bool FromBytes(const uint8_t* bytes, size_t size, CAudioBlock& block);

    bool IsEmpty() const { return m_bytes.empty(); }
    uint32_t GetFrames() const;
    uint32_t GetChannels() const;
    uint32_t GetSampleRate() const;
    int16_t* GetSamples();
    const int16_t* GetSamples() const;
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    // Keeps the first `frames` sample frames (fewer than the block holds).
    void Truncate(uint32_t frames);

private:
    uint32_t Word(size_t index) const;
    void SetWord(size_t index, uint32_t value);

    std::vector<uint8_t> m_bytes;
};

} // namespace orvia
