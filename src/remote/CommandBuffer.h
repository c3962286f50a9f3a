#pragma once

// CCommandBuffer: the bytes of the command a connection is receiving, kept
// between reads (each serial port and telnet session owns one, so partial
// commands of different connections never mix and framing takes no lock).
//
// Feed turns the byte stream into commands:
//   - BS (0x08) with bytes before it takes the last byte back; a BS at the
//     start is kept as data;
//   - LF and NUL are dropped;
//   - CR or STX ends the command (an empty one too);
//   - a command longer than the buffer (16384 bytes) is reported once and
//     discarded; a terminator that ends it is dropped with it, and any other
//     byte begins the next command, so the command after an overlong one
//     arrives whole.

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

class CCommandBuffer
{
public:
    static constexpr size_t kCapacity = 16384;

    using CommandSink = std::function<void(std::string_view command)>;
    using OverflowSink = std::function<void()>;

    void Feed(const char* data, size_t length, const CommandSink& onCommand, const OverflowSink& onOverflow);

    size_t Index() const { return m_index; }
    void Clear() { m_index = 0; }

private:
    std::array<char, kCapacity> m_bytes{};
    size_t m_index = 0;
};
