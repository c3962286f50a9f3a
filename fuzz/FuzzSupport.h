#pragma once

// Shared pieces of the fuzz targets.
//
// Every target calls Initialize() from LLVMFuzzerInitialize: the process then
// works in a private folder of its own (settings file, XDG folders, temporary
// files), so a fuzz run never reads or writes the settings, logs or messages of
// the user who starts it. The folder is removed when the process exits normally.
//
// Fail() is how a target reports a broken promise of a reader that is not a
// crash by itself (a wrong exception cause, an invariant the reader's header
// states): it prints the reason and aborts, which libFuzzer records as a crash
// with its reproducer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvia::fuzz {

// Creates the private folder and points the environment at it. Safe to call more than once.
void Initialize();

// The private folder (Initialize must have run).
const std::string& PrivateFolder();

// A path inside the private folder.
std::string PrivatePath(std::string_view name);

// Writes bytes to a file, replacing it; aborts when the file cannot be written
// (a broken fuzzing set-up, not a finding).
void WriteFile(const std::string& path, std::span<const uint8_t> bytes);

// With ORVIA_FUZZ_VERBOSE=1 in the environment, prints "orvia fuzz: <text>"
// (what a reader refused, and why): for reading reproducers and seeds.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints "orvia fuzz: <reason>" and aborts.
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads the fuzzer's bytes front to back: small numbers that steer a target,
// then the rest as the input proper. Reading past the end gives zeros.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    uint8_t Byte()
    {
        return m_at < m_bytes.size() ? m_bytes[m_at++] : 0;
    }
    // Up to `count` bytes (fewer at the end).
    std::span<const uint8_t> Take(std::size_t count)
    {
        const std::size_t n = count < Left() ? count : Left();
        const std::span<const uint8_t> part = m_bytes.subspan(m_at, n);
        m_at += n;
        return part;
    }
    std::span<const uint8_t> Rest()
    {
        return Take(Left());
    }
    std::size_t Left() const { return m_bytes.size() - m_at; }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_at = 0;
};

} // namespace orvia::fuzz
