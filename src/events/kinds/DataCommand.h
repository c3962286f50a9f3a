#pragma once

// DataCommand: up to four data-provider command ids packed in one word.
// Byte 0 holds command 0 as a signed byte (negative: empty); bytes 1 to 3
// hold commands 1 to 3 plus one (0: empty). The empty list is 0xFF.

#include <cstdint>

class DataCommand
{
public:
    static constexpr uint32_t kEmpty = 0xFF;
    static constexpr int32_t kPositions = 4;

    explicit DataCommand(uint32_t packed = kEmpty) : m_packed(packed) {}
    virtual ~DataCommand() = default;

    // The command at `index`; false outside 0 to 3 or when it is empty.
    bool GetAt(int32_t index, int32_t& id) const;
    // How many positions hold a command, each counted by itself.
    int32_t GetCount() const;

private:
    uint32_t m_packed;
};
