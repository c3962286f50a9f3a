#pragma once

// Helpers of the 2D image tests: archives over bytes in memory (seekable or
// not), and the "Textures" log lines.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orvia::test {

using Bytes = std::vector<uint8_t>;

// A memory file that, like a pipe, cannot tell its length.
class UnseekableMemFile : public CMemFile
{
public:
    using CMemFile::CMemFile;
    bool IsSeekable() const override { return false; }
};

// The bytes that `write` stores into a fresh archive.
Bytes StoreBytes(const std::function<void(CArchive&)>& write);

// Runs `read` on a loading archive over `bytes` (a pipe-like file unless
// `seekable`); the bytes left unread afterwards.
size_t LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read, bool seekable = true);

// Little-endian writers for hand-made records.
void PutU16(Bytes& out, uint16_t value);
void PutU32(Bytes& out, uint32_t value);
void PutI32(Bytes& out, int32_t value);
void PutF64(Bytes& out, double value);

// Collects the "Textures" log lines while it lives.
class TextureLogLines
{
public:
    TextureLogLines();
    ~TextureLogLines();
    TextureLogLines(const TextureLogLines&) = delete;
    TextureLogLines& operator=(const TextureLogLines&) = delete;

    std::vector<std::pair<int, std::string>> Lines() const;

private:
    mutable std::mutex m_lock;  // guards m_lines
    std::vector<std::pair<int, std::string>> m_lines;
};

} // namespace orvia::test
