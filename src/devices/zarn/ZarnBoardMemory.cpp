#include "devices/zarn/ZarnBoardMemory.h"

#include "devices/zarn/ZarnBoardAbi.h"

#include <sys/mman.h>

namespace orvia::devices {

CZarnBoardMemory::~CZarnBoardMemory()
{
    Unmap();
}

bool CZarnBoardMemory::Map(int32_t descriptor)
{
    if (m_base && descriptor == m_descriptor)
        return true;
    Unmap();
    if (descriptor < 0)
        return false;
    void* base = ::mmap(nullptr, ZARN_MEMORY_BYTES, PROT_READ, MAP_SHARED, descriptor, 0);
    if (base == MAP_FAILED)
        return false;
    m_base = static_cast<const uint8_t*>(base);
    m_descriptor = descriptor;
    return true;
}

void CZarnBoardMemory::Unmap()
{
    if (m_base)
        ::munmap(const_cast<uint8_t*>(m_base), ZARN_MEMORY_BYTES);
    m_base = nullptr;
    m_descriptor = -1;
}

uint32_t CZarnBoardMemory::Word(uint32_t offset) const
{
    if (!m_base || offset > ZARN_MEMORY_BYTES - sizeof(uint32_t) || offset % sizeof(uint32_t) != 0)
        return 0;
    // The board writes these words while the program reads them.
    return __atomic_load_n(reinterpret_cast<const uint32_t*>(m_base + offset), __ATOMIC_ACQUIRE);
}

std::string CZarnBoardMemory::Text(uint32_t offset, uint32_t limit) const
{
    std::string text;
    if (!m_base || offset >= ZARN_MEMORY_BYTES)
        return text;
    for (uint32_t i = offset; i < ZARN_MEMORY_BYTES && i < offset + limit && m_base[i] != 0; ++i)
        text.push_back(static_cast<char>(m_base[i]));
    return text;
}

} // namespace orvia::devices
