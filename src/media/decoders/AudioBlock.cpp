#include "media/decoders/AudioBlock.h"

#include "platform/archive/LittleEndian.h"

#include <cstring>

namespace orvia {

namespace {

constexpr size_t kWordHeaderSize = 0;
constexpr size_t kWordFrames = 1;
constexpr size_t kWordChannels = 2;
constexpr size_t kWordBits = 3;
constexpr size_t kWordRate = 4;
constexpr size_t kWordAllocated = 5;
constexpr uint32_t kAllocatedMark = 1;
constexpr uint32_t kMaxSampleRate = 768000;

uint32_t ReadWord(const uint8_t* bytes, size_t index)
{
    return ReadLittleEndian32(bytes + index * 4);
}

bool ShapeInBounds(uint64_t frames, uint32_t channels, uint32_t rate)
{
    return frames <= CAudioBlock::kMaxFrames && channels >= 1 && channels <= CAudioBlock::kMaxChannels &&
           rate >= 1 && rate <= kMaxSampleRate;
}

} // namespace

CAudioBlock::CAudioBlock(uint32_t frames, uint32_t channels, uint32_t sampleRate)
{
    if (!ShapeInBounds(frames, channels, sampleRate))
        return;
    m_bytes.assign(kHeaderBytes + static_cast<size_t>(frames) * channels * sizeof(int16_t), 0);
    SetWord(kWordHeaderSize, kHeaderBytes);
    SetWord(kWordFrames, frames);
    SetWord(kWordChannels, channels);
    SetWord(kWordBits, kBitsPerSample);
    SetWord(kWordRate, sampleRate);
    SetWord(kWordAllocated, kAllocatedMark);
}

size_t CAudioBlock::AnnouncedSize(const uint8_t* header, size_t available)
{
    if (!header || available < kHeaderBytes)
        return 0;
    const uint32_t frames = ReadWord(header, kWordFrames);
    const uint32_t channels = ReadWord(header, kWordChannels);
    if (ReadWord(header, kWordHeaderSize) != kHeaderBytes || ReadWord(header, kWordBits) != kBitsPerSample ||
        !ShapeInBounds(frames, channels, ReadWord(header, kWordRate)))
        return 0;
    return kHeaderBytes + static_cast<size_t>(frames) * channels * sizeof(int16_t);
}

bool CAudioBlock::FromBytes(const uint8_t* bytes, size_t size, CAudioBlock& block)
{
    const size_t announced = AnnouncedSize(bytes, size);
    if (announced == 0 || announced != size)
        return false;
    block.m_bytes.assign(bytes, bytes + size);
    return true;
}

uint32_t CAudioBlock::Word(size_t index) const
{
    return m_bytes.size() < kHeaderBytes ? 0 : ReadWord(m_bytes.data(), index);
}

void CAudioBlock::SetWord(size_t index, uint32_t value)
{
    uint8_t* p = m_bytes.data() + index * 4;
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<uint8_t>(value >> (8 * b));
}

uint32_t CAudioBlock::GetFrames() const
{
    return Word(kWordFrames);
}

uint32_t CAudioBlock::GetChannels() const
{
    return Word(kWordChannels);
}

uint32_t CAudioBlock::GetSampleRate() const
{
    return Word(kWordRate);
}

int16_t* CAudioBlock::GetSamples()
{
    return m_bytes.size() <= kHeaderBytes ? nullptr : reinterpret_cast<int16_t*>(m_bytes.data() + kHeaderBytes);
}

const int16_t* CAudioBlock::GetSamples() const
{
    return m_bytes.size() <= kHeaderBytes ? nullptr
                                          : reinterpret_cast<const int16_t*>(m_bytes.data() + kHeaderBytes);
}

void CAudioBlock::Truncate(uint32_t frames)
{
    if (m_bytes.empty() || frames >= GetFrames())
        return;
    m_bytes.resize(kHeaderBytes + static_cast<size_t>(frames) * GetChannels() * sizeof(int16_t));
    SetWord(kWordFrames, frames);
}

} // namespace orvia
