#include "core/crash/SignalSafeBuffer.h"

#include <cerrno>
#include <unistd.h>

namespace orvia {

SignalSafeBuffer::SignalSafeBuffer(char* buffer, size_t capacity)
    : m_buffer(buffer)
    , m_capacity(capacity)
{
    if (m_capacity > 0)
        m_buffer[0] = '\0';
    else
        m_overflowed = true;
}

SignalSafeBuffer& SignalSafeBuffer::AppendChar(char c)
{
    if (m_length + 1 >= m_capacity) {
        m_overflowed = true;
        return *this;
    }
    m_buffer[m_length++] = c;
    m_buffer[m_length] = '\0';
    return *this;
}

SignalSafeBuffer& SignalSafeBuffer::Append(const char* text, size_t length)
{
    for (size_t i = 0; i < length && !m_overflowed; ++i)
        AppendChar(text[i]);
    return *this;
}

SignalSafeBuffer& SignalSafeBuffer::Append(const char* text)
{
    if (text) {
        while (*text && !m_overflowed)
            AppendChar(*text++);
    }
    return *this;
}

SignalSafeBuffer& SignalSafeBuffer::AppendUnsigned(uint64_t value)
{
    char digits[24];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        AppendChar(digits[--count]);
    return *this;
}

SignalSafeBuffer& SignalSafeBuffer::AppendDecimal(int64_t value)
{
    if (value < 0) {
        AppendChar('-');
        // Negating through unsigned keeps INT64_MIN exact.
        return AppendUnsigned(0 - static_cast<uint64_t>(value));
    }
    return AppendUnsigned(static_cast<uint64_t>(value));
}

SignalSafeBuffer& SignalSafeBuffer::AppendHex(uint64_t value)
{
    static const char kDigits[] = "0123456789abcdef";
    char digits[16];
    size_t count = 0;
    do {
        digits[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    Append("0x");
    while (count > 0)
        AppendChar(digits[--count]);
    return *this;
}

size_t SafeLength(const char* text, size_t limit)
{
    size_t length = 0;
    while (length < limit && text[length] != '\0')
        ++length;
    return length;
}

void SafeWriteAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

} // namespace orvia
