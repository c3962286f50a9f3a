#include "remote/CommandBuffer.h"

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
