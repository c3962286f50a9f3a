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
    // The largest id every position can hold (byte 0 as a signed byte).
    static constexpr int32_t kMaxId = 126;

    explicit DataCommand(uint32_t packed = kEmpty) : m_packed(packed) {}
    virtual ~DataCommand() = default;

    // The command at `index`; false outside 0 to 3 or when it is empty.
    bool GetAt(int32_t index, int32_t& id) const;
    // Sets the command at `index` (byte 0 takes the id, bytes 1 to 3 the id
    // plus one); false outside 0 to 3 or for an id no position can hold
    // (outside 0 to kMaxId).
    bool SetAt(int32_t index, int32_t id);
    // Moves every later position one place forward (an empty one staying
    // empty) and empties position 3; false outside 0 to 3.
    bool RemoveAt(int32_t index);
    // How many positions hold a command, each counted by itself.
    int32_t GetCount() const;
    // The first position holding `id`, -1 when none; -1 as the id finds the
    // first empty position.
    int32_t Find(int32_t id) const;
    uint32_t GetPacked() const { return m_packed; }

private:
    uint32_t m_packed;
};
