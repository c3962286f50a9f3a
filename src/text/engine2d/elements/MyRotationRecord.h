#pragma once

// CMyRotationRecord: how a character is turned, as a list of (mode, angle)
// entries. A character refers to one by its 16-bit key in the display data's
// rotation map. The first entry whose mode is not 1 decides whether the
// character is upside down (see IsUpsideDown).

#include <cstdint>
#include <vector>

class CArchive;

class CMyRotationRecord
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    static constexpr int32_t kMaxEntries = 64;

    struct Entry
    {
        int32_t mode = 0;
        int32_t angle = 0;   // degrees
    };

    std::vector<Entry> m_entries;

    // The first entry whose mode is not 1 decides: angle >= 180 (with
    // `alternative`, angle < 181); true when no entry decides.
    bool IsUpsideDown(bool alternative) const;

    // uint32 version 1, uint16 count (at most 64), then int32 mode and angle per entry.
    void Serialize(CArchive& ar);
};
