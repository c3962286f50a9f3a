#pragma once

// The deck protocol of the Zarn boards' serial ports (protocol 1): command
// and reply blocks of the form
//
//   CMD1|count, CMD2, data[count], checksum
//
// where the first byte's high nibble is the command group, its low nibble
// the number of data bytes (0 to 15), and the checksum the low byte of the
// sum of every byte before it. Replies are blocks of the same form: ACK
// (10 01), NAK (11 12 with one byte of reasons) or a sense reply (7n ..).
// Time codes travel as four BCD bytes: frames, seconds, minutes, hours.
// docs/formats/zarn-board-abi.md lists the commands.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarnsim {

inline constexpr size_t kMaxDeckData = 15;
inline constexpr size_t kMaxDeckBlock = 2 + kMaxDeckData + 1;

// Command groups and commands.
inline constexpr uint8_t kSystemControl = 0x00;
inline constexpr uint8_t kDeviceTypeRequest = 0x11;
inline constexpr uint8_t kTransport = 0x20;
inline constexpr uint8_t kStopCommand = 0x00;
inline constexpr uint8_t kPlayCommand = 0x01;
inline constexpr uint8_t kRecordCommand = 0x02;
inline constexpr uint8_t kFastForwardCommand = 0x10;
inline constexpr uint8_t kRewindCommand = 0x20;
inline constexpr uint8_t kPrerollCommand = 0x30;
inline constexpr uint8_t kJogForwardCommand = 0x11;
inline constexpr uint8_t kJogReverseCommand = 0x21;
inline constexpr uint8_t kCueUpWithData = 0x31;
inline constexpr uint8_t kPresetGroup = 0x40;
inline constexpr uint8_t kInPreset = 0x04;
inline constexpr uint8_t kOutPreset = 0x05;
inline constexpr uint8_t kPrerollPreset = 0x31;
inline constexpr uint8_t kSenseGroup = 0x60;
inline constexpr uint8_t kTimeSense = 0x0C;
inline constexpr uint8_t kStatusSense = 0x20;
inline constexpr uint8_t kTimeSenseLtc = 0x01;
inline constexpr uint8_t kTimeReply = 0x04;

// Replies.
inline constexpr uint8_t kAckGroup = 0x10;
inline constexpr uint8_t kAck = 0x01;
inline constexpr uint8_t kNak = 0x12;
inline constexpr uint8_t kNakUnknownCommand = 0x01;
inline constexpr uint8_t kNakChecksum = 0x04;
inline constexpr uint8_t kSenseReplyGroup = 0x70;
inline constexpr uint8_t kDeviceTypeReplyGroup = 0x10;

struct DeckBlock
{
    uint8_t group = 0;   // the high nibble of the first byte, as 0xN0
    uint8_t command = 0; // the second byte
    std::vector<uint8_t> data;
};

uint8_t DeckChecksum(const uint8_t* bytes, size_t count);
// The bytes of a block; data beyond 15 bytes is cut.
std::vector<uint8_t> EncodeDeckBlock(uint8_t group, uint8_t command, const std::vector<uint8_t>& data = {});

std::vector<uint8_t> TimeCodeBytes(uint32_t word);
uint32_t TimeCodeFromBytes(const uint8_t* bytes);

// Reads blocks a byte at a time.
class DeckBlockParser
{
public:
    enum class State
    {
        Incomplete,
        Complete,    // Block() holds it
        BadChecksum, // the block's bytes were all there, its checksum was not theirs
    };

    State Feed(uint8_t byte);
    const DeckBlock& Block() const { return m_block; }
    void Reset();

private:
    std::vector<uint8_t> m_bytes;
    DeckBlock m_block;
};

} // namespace zarnsim
