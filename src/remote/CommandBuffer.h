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
//
// FeedWide is the same for UTF-16LE input (connections in Unicode mode):
// bytes collect up to 32768, and each second byte completes a character that
// is examined as above (a BS with a character before it removes both).

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class CCommandBuffer
{
public:
    static constexpr size_t kCapacity = 16384;

    using CommandSink = std::function<void(std::string_view command)>;
    using OverflowSink = std::function<void()>;

    using WideCommandSink = std::function<void(std::u16string_view command)>;
    static constexpr size_t kWideCapacity = 2 * kCapacity;

    void Feed(const char* data, size_t length, const CommandSink& onCommand, const OverflowSink& onOverflow);
    void FeedWide(const char* data, size_t length, const WideCommandSink& onCommand, const OverflowSink& onOverflow);

    size_t Index() const { return m_index; }
    size_t WideIndex() const { return m_wideIndex; }
    void Clear() { m_index = m_wideIndex = 0; }

private:
    std::array<char, kCapacity> m_bytes{};
    size_t m_index = 0;
    // UTF-16LE bytes of a command in Unicode mode (made on first use).
    std::vector<char> m_wide;
    size_t m_wideIndex = 0;
};
