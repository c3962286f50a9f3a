#include "DeckProtocol.h"

namespace zarnsim {

namespace {

constexpr uint8_t kCountMask = 0x0F;
constexpr uint8_t kGroupMask = 0xF0;
constexpr size_t kHeaderBytes = 2;

} // namespace

uint8_t DeckChecksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

std::vector<uint8_t> EncodeDeckBlock(uint8_t group, uint8_t command, const std::vector<uint8_t>& data)
{
    const size_t count = data.size() > kMaxDeckData ? kMaxDeckData : data.size();
    std::vector<uint8_t> bytes;
    bytes.reserve(kHeaderBytes + count + 1);
    bytes.push_back(static_cast<uint8_t>((group & kGroupMask) | count));
    bytes.push_back(command);
    bytes.insert(bytes.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
    bytes.push_back(DeckChecksum(bytes.data(), bytes.size()));
    return bytes;
}

std::vector<uint8_t> TimeCodeBytes(uint32_t word)
{
    return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>((word >> 8) & 0xFF),
            static_cast<uint8_t>((word >> 16) & 0xFF), static_cast<uint8_t>((word >> 24) & 0xFF)};
}

uint32_t TimeCodeFromBytes(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

DeckBlockParser::State DeckBlockParser::Feed(uint8_t byte)
{
    m_bytes.push_back(byte);
    const size_t total = kHeaderBytes + (m_bytes[0] & kCountMask) + 1;
    if (m_bytes.size() < total)
        return State::Incomplete;
    const bool sumOk = DeckChecksum(m_bytes.data(), total - 1) == m_bytes[total - 1];
    if (sumOk) {
        m_block.group = static_cast<uint8_t>(m_bytes[0] & kGroupMask);
        m_block.command = m_bytes[1];
        m_block.data.assign(m_bytes.begin() + kHeaderBytes, m_bytes.begin() + static_cast<std::ptrdiff_t>(total - 1));
    }
    m_bytes.clear();
    return sumOk ? State::Complete : State::BadChecksum;
}

void DeckBlockParser::Reset()
{
    m_bytes.clear();
    m_block = {};
}

} // namespace zarnsim
