#include "core/crash/SignalSafeText.h"

#include <cstring>

namespace orvia {

namespace {
constexpr int kReadAttempts = 8;
}

bool SignalSafeText::Set(const std::string& text)
{
    if (text.size() >= kCapacity || text.find('\0') != std::string::npos)
        return false;
    std::lock_guard lock(m_writeMutex);
    m_sequence.fetch_add(1, std::memory_order_acq_rel);
    std::atomic_thread_fence(std::memory_order_release);
    std::memcpy(m_text, text.data(), text.size());
    m_text[text.size()] = '\0';
    m_length.store(static_cast<uint32_t>(text.size()), std::memory_order_relaxed);
    m_sequence.fetch_add(1, std::memory_order_release);
    return true;
}

std::string SignalSafeText::Get() const
{
    std::lock_guard lock(m_writeMutex);
    return std::string(m_text, m_length.load(std::memory_order_relaxed));
}

bool SignalSafeText::CopyTo(char* out, size_t capacity) const
{
    if (capacity == 0)
        return false;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const uint32_t before = m_sequence.load(std::memory_order_acquire);
        if (before & 1u)
            continue;
        const size_t length = m_length.load(std::memory_order_relaxed);
        if (length >= capacity)
            return false;
        // Byte-wise volatile copy: the text may change under the copy, which
        // the sequence check below detects.
        const volatile char* source = m_text;
        for (size_t i = 0; i < length; ++i)
            out[i] = source[i];
        out[length] = '\0';
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before)
            return true;
    }
    out[0] = '\0';
    return false;
}

} // namespace orvia
