#pragma once

// LineClassInterface::Line: a line segment of the geometry code: its
// direction (from end 1 to end 2), its two ends, a word of the line's own and
// its normal, all as float triples.

#include "core/types/SVector.h"

#include <cstdint>

namespace LineClassInterface {

class Line
{
public:
    Line() = default;
    Line(const CSVector& direction, const CSVector& end1, const CSVector& end2, const CSVector& normal)
        : m_vDirection(direction), m_vEnd1(end1), m_vEnd2(end2), m_vNormal(normal)
    {
    }

    CSVector GetDirection() const { return m_vDirection; }
    // From end 1 towards end 2 (the direction itself).
    CSVector GetDirection12() const { return m_vDirection; }
    // From end 2 towards end 1 (the direction negated).
    CSVector GetDirection21() const { return -m_vDirection; }
    CSVector GetEnd1() const { return m_vEnd1; }
    CSVector GetEnd2() const { return m_vEnd2; }
    CSVector GetNormal() const { return m_vNormal; }

private:
    CSVector m_vDirection;
    CSVector m_vEnd1;
    CSVector m_vEnd2;
    [[maybe_unused]] int32_t m_nReserved = 0;
    CSVector m_vNormal;
};

static_assert(sizeof(Line) == 52);

} // namespace LineClassInterface
