#pragma once

// CMemFile: a file whose bytes live in memory. Three forms:
// - owned and growing (the default): the buffer grows as bytes are written,
//   at least by the grow step given at construction and at least by half its
//   size, so that long streams are not copied over and over;
// - attached in place (Attach): reads and writes go to the caller's buffer,
//   which does not grow; a write past its end throws diskFull;
// - attached read-only (AttachReadOnly, or the span constructor): reads only;
//   writes throw accessDenied.
// The caller keeps attached memory alive until the file is closed, detached
// or destroyed. A memory file is always open: Close empties it and it may be
// written again.

#include "platform/archive/File.h"

#include <cstddef>
#include <cstdint>
#include <span>

class CMemFile : public CFile
{
public:
    explicit CMemFile(std::size_t nGrowBytes = 1024);
    // Read-only over bytes the caller keeps alive.
    explicit CMemFile(std::span<const uint8_t> bytes);
    ~CMemFile() override;

    // Uses the caller's buffer in place as the file's size bytes; no growth.
    void Attach(uint8_t* buffer, std::size_t size);
    // Uses the caller's bytes as a read-only file.
    void AttachReadOnly(const void* data, std::size_t size);
    // Gives up the buffer and leaves the file empty. An owned buffer then
    // belongs to the caller, who frees it with std::free; an attached one
    // is the caller's anyway. Read GetLength() first: it is the data's size.
    uint8_t* Detach();
    // The file's bytes (GetLength() of them), valid until the next write.
    std::span<const uint8_t> GetData() const { return {m_data, static_cast<std::size_t>(m_length)}; }

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    uint64_t Seek(int64_t offset, uint32_t from) override;
    uint64_t GetPosition() const override { return m_position; }
    uint64_t GetLength() const override { return m_length; }
    void SetLength(uint64_t newLength) override;
    void Flush() override {}
    // Frees an owned buffer and empties the file.
    void Close() override;
    void Abort() override { Close(); }

    bool IsOpen() const override { return true; }
    bool IsReadable() const override { return true; }
    bool IsWritable() const override { return !m_readOnly; }
    bool IsSeekable() const override { return true; }
    // Size only: a memory file has no times and no path.
    bool GetStatus(CFileStatus& status) const override;

private:
    // Makes room for length bytes (throws when the buffer cannot grow).
    void EnsureCapacity(uint64_t length);
    void Reserve(uint64_t capacity);
    void ReleaseBuffer();

    uint8_t* m_data = nullptr;
    uint64_t m_capacity = 0;
    uint64_t m_length = 0;
    uint64_t m_position = 0;
    std::size_t m_growBytes;
    bool m_owned = true;        // m_data came from std::malloc and is freed here
    bool m_fixedSize = false;   // attached memory: cannot grow
    bool m_readOnly = false;
};
