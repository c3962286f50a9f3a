#pragma once

// RotationList: the axis rotations an imported camera or light keeps from
// its file, in file order. Each entry holds the x, y and z of a rotation axis
// and an angle in degrees, in that order.
//
// Stored form (little-endian): int32 entry count N (nothing more when
// N < 1), then per entry an int32 value count M and M floats. Loading
// appends the entries read. A count that is negative or larger than the
// values the archive can still hold is refused with the archive's
// badSchema exception, the entries read before it staying in the list.

#include <cstdint>
#include <functional>
#include <vector>

class CArchive;

namespace orvia {

class RotationList
{
public:
    using Entry = std::vector<float>;

    // The most values one entry may hold on load.
    static constexpr int32_t kMaxValuesPerEntry = 4096;

    const std::vector<Entry>& Entries() const { return m_entries; }
    void Append(Entry entry) { m_entries.push_back(std::move(entry)); }
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }

    void Serialize(CArchive& ar);

    // Calls `rotate`(angle, x, y, z) for each usable entry (four values or
    // more) in order: about X when its x equals 1.0, then about Y when its y
    // equals 1.0, then about Z when its z equals 1.0. Other axes have no
    // effect.
    void ForEachAxisTurn(const std::function<void(float angle, float x, float y, float z)>& rotate) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace orvia
