#include "platform/archive/MemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Largest length a memory file may reach (positions must fit in a pointer difference).
constexpr uint64_t kMaxLength = static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());

} // namespace

CMemFile::CMemFile(std::size_t nGrowBytes)
    : m_growBytes(nGrowBytes == 0 ? 1024 : nGrowBytes)
{
}

CMemFile::CMemFile(std::span<const uint8_t> bytes)
    : m_growBytes(1024)
{
    AttachReadOnly(bytes.data(), bytes.size());
}

CMemFile::~CMemFile()
{
    ReleaseBuffer();
}

void CMemFile::ReleaseBuffer()
{
    if (m_owned) {
        std::free(m_data);
    }
    m_data = nullptr;
    m_capacity = m_length = m_position = 0;
    m_owned = true;
    m_fixedSize = false;
    m_readOnly = false;
}

void CMemFile::Attach(uint8_t* buffer, std::size_t size)
{
    ReleaseBuffer();
    m_data = buffer;
    m_capacity = m_length = size;
    m_owned = false;
    m_fixedSize = true;
}

void CMemFile::AttachReadOnly(const void* data, std::size_t size)
{
    // The pointer is never written through: m_readOnly refuses every write.
    Attach(static_cast<uint8_t*>(const_cast<void*>(data)), size);
    m_readOnly = true;
}

uint8_t* CMemFile::Detach()
{
    uint8_t* data = m_data;
    m_owned = false;   // the caller has it now
    ReleaseBuffer();
    return data;
}

void CMemFile::Close()
{
    ReleaseBuffer();
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    if (m_position >= m_length || count == 0) {
        return 0;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(count, m_length - m_position));
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    if (m_readOnly) {
        throw CFileException(CFileException::accessDenied, EACCES, m_strFilePath);
    }
    if (count == 0) {
        return;
    }
    if (count > kMaxLength - m_position) {
        throw CFileException(CFileException::diskFull, EFBIG, m_strFilePath);
    }
    const uint64_t endPos = m_position + count;
    if (endPos > m_length) {
        EnsureCapacity(endPos);
        if (m_position > m_length) {
            // Written after a seek past the end: the gap reads as zeros.
            std::memset(m_data + m_length, 0, static_cast<std::size_t>(m_position - m_length));
        }
        m_length = endPos;
    }
    std::memcpy(m_data + m_position, buffer, count);
    m_position = endPos;
}

uint64_t CMemFile::Seek(int64_t offset, uint32_t from)
{
    int64_t base;
    switch (from) {
    case begin: base = 0; break;
    case current: base = static_cast<int64_t>(m_position); break;
    case end: base = static_cast<int64_t>(m_length); break;
    default: throw CFileException(CFileException::badSeek, EINVAL, m_strFilePath);
    }
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0) {
        throw CFileException(CFileException::badSeek, EINVAL, m_strFilePath);
    }
    // A position past the end is allowed; a later write fills the gap with zeros.
    m_position = static_cast<uint64_t>(target);
    return m_position;
}

void CMemFile::SetLength(uint64_t newLength)
{
    if (m_readOnly) {
        throw CFileException(CFileException::accessDenied, EACCES, m_strFilePath);
    }
    if (newLength > m_length) {
        EnsureCapacity(newLength);
        std::memset(m_data + m_length, 0, static_cast<std::size_t>(newLength - m_length));
        m_length = newLength;
    } else {
        m_length = newLength;
    }
    if (m_position > m_length) {
        m_position = m_length;
    }
}

void CMemFile::EnsureCapacity(uint64_t length)
{
    if (length <= m_capacity) {
        return;
    }
    if (length > kMaxLength) {
        throw CFileException(CFileException::diskFull, EFBIG, m_strFilePath);
    }
    if (m_fixedSize) {
        throw CFileException(CFileException::diskFull, ENOSPC, m_strFilePath);
    }
    // Round up to the grow step, and grow by half at least.
    uint64_t capacity = (length + m_growBytes - 1) / m_growBytes * m_growBytes;
    capacity = std::max(capacity, std::min(kMaxLength, m_capacity + m_capacity / 2));
    Reserve(std::min(capacity, kMaxLength));
}

void CMemFile::Reserve(uint64_t capacity)
{
    void* grown = std::realloc(m_data, static_cast<std::size_t>(capacity));
    if (grown == nullptr) {
        throw CFileException(CFileException::diskFull, ENOMEM, m_strFilePath);
    }
    m_data = static_cast<uint8_t*>(grown);
    m_capacity = capacity;
}

bool CMemFile::GetStatus(CFileStatus& status) const
{
    status = CFileStatus();
    status.m_size = m_length;
    status.m_readOnly = m_readOnly;
    return true;
}
