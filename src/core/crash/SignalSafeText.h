#pragma once

// SignalSafeText: a text that ordinary code changes now and then (the dump
// folder, the log file's path) and a signal handler reads without a lock.
//
// Writers take a mutex and bump a sequence number before and after the
// change (odd while writing); a reader copies the text and retries when the
// sequence moved under it. A reader that keeps losing (a writer interrupted
// by the very signal being handled) gives up after a few tries and answers
// false rather than spin.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace orvia {

class SignalSafeText
{
public:
    static constexpr size_t kCapacity = 4096;

    // Stores `text`; false (and nothing changes) when it does not fit or
    // holds a NUL byte.
    bool Set(const std::string& text);
    std::string Get() const;
    // Copies the text into `out` (NUL-terminated). Async-signal-safe.
    bool CopyTo(char* out, size_t capacity) const;

private:
    mutable std::mutex m_writeMutex;
    std::atomic<uint32_t> m_sequence{0};
    std::atomic<uint32_t> m_length{0};
    char m_text[kCapacity] = {};
};

} // namespace orvia
