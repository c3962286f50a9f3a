#pragma once

// CZarnBoardMemory: one Zarn board's memory as the board library hands it
// out (a file descriptor, ZarnBoardAbi.h), mapped read-only into the
// program: the system time code, the decks' time codes and the ports'
// status texts the board keeps current.

#include <cstdint>
#include <string>

namespace orvia::devices {

class CZarnBoardMemory
{
public:
    CZarnBoardMemory() = default;
    ~CZarnBoardMemory();
    CZarnBoardMemory(const CZarnBoardMemory&) = delete;
    CZarnBoardMemory& operator=(const CZarnBoardMemory&) = delete;

    // Maps the memory of `descriptor` (again when it is another one); false
    // when it cannot be mapped (then nothing is).
    bool Map(int32_t descriptor);
    void Unmap();
    bool IsMapped() const { return m_base != nullptr; }

    // The 32-bit word at `offset`; 0 outside the memory or unmapped.
    uint32_t Word(uint32_t offset) const;
    // The terminated text at `offset` (at most `limit` bytes).
    std::string Text(uint32_t offset, uint32_t limit) const;

private:
    const uint8_t* m_base = nullptr;
    int32_t m_descriptor = -1;
};

} // namespace orvia::devices
