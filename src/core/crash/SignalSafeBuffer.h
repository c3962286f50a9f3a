#pragma once

// SignalSafeBuffer: builds a text in a caller-owned fixed buffer without
// allocating, locking or calling printf, so that a signal handler can format
// file names and messages. Text that does not fit is cut and the buffer
// remembers it (Overflowed); the text is always NUL-terminated.

#include <cstddef>
#include <cstdint>

namespace orvia {

class SignalSafeBuffer
{
public:
    SignalSafeBuffer(char* buffer, size_t capacity);

    SignalSafeBuffer& Append(const char* text);
    SignalSafeBuffer& Append(const char* text, size_t length);
    SignalSafeBuffer& AppendChar(char c);
    SignalSafeBuffer& AppendDecimal(int64_t value);
    SignalSafeBuffer& AppendUnsigned(uint64_t value);
    // "0x" followed by lowercase hexadecimal digits.
    SignalSafeBuffer& AppendHex(uint64_t value);

    const char* Text() const { return m_buffer; }
    size_t Length() const { return m_length; }
    bool Overflowed() const { return m_overflowed; }

private:
    char* m_buffer;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_overflowed = false;
};

// The length of a NUL-terminated text, at most `limit`. Async-signal-safe.
size_t SafeLength(const char* text, size_t limit);

// Writes the whole text to a descriptor, retrying after EINTR and short
// writes. Async-signal-safe.
void SafeWriteAll(int fd, const char* text, size_t length);

} // namespace orvia
