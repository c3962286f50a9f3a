#include "remote/CommandBuffer.h"

#include <string>

namespace {

constexpr char kBackspace = 0x08;
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;
constexpr char kStartOfText = 0x02;

bool IsTerminator(char c)
{
    return c == kCarriageReturn || c == kStartOfText;
}

} // namespace

void CCommandBuffer::Feed(const char* data, size_t length, const CommandSink& onCommand,
                          const OverflowSink& onOverflow)
{
    for (size_t i = 0; i < length; ++i) {
        const char c = data[i];
        if (c == kBackspace && m_index > 0) {
            m_bytes[--m_index] = 0;
            continue;
        }
        if (c == kLineFeed || c == 0)
            continue;
        if (m_index >= kCapacity) {
            m_index = 0;
            if (onOverflow)
                onOverflow();
            if (IsTerminator(c))
                continue;
        }
        if (IsTerminator(c)) {
            const std::string_view command(m_bytes.data(), m_index);
            m_index = 0;
            if (onCommand)
                onCommand(command);
            continue;
        }
        m_bytes[m_index++] = c;
    }
}

void CCommandBuffer::FeedWide(const char* data, size_t length, const WideCommandSink& onCommand,
                              const OverflowSink& onOverflow)
{
    if (m_wide.empty())
        m_wide.resize(kWideCapacity);
    for (size_t i = 0; i < length; ++i) {
        if (m_wideIndex >= kWideCapacity) {
            m_wideIndex = 0;
            if (onOverflow)
                onOverflow();
        }
        m_wide[m_wideIndex++] = data[i];
        if (m_wideIndex % 2 != 0)
            continue;
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(m_wide[m_wideIndex - 2]) |
                                             static_cast<unsigned char>(m_wide[m_wideIndex - 1]) << 8);
        if (c == kBackspace && m_wideIndex >= 4) {
            m_wideIndex -= 4;
        } else if (c == kLineFeed || c == 0) {
            m_wideIndex -= 2;
        } else if (c == static_cast<char16_t>(kCarriageReturn) || c == static_cast<char16_t>(kStartOfText)) {
            std::u16string command((m_wideIndex - 2) / 2, u'\0');
            for (size_t k = 0; k < command.size(); ++k)
                command[k] = static_cast<char16_t>(static_cast<unsigned char>(m_wide[2 * k]) |
                                                   static_cast<unsigned char>(m_wide[2 * k + 1]) << 8);
            m_wideIndex = 0;
            if (onCommand)
                onCommand(command);
        }
    }
}
