#pragma once

// VertexIndexArray: growable array of 16-bit unsigned vertex indices.

#include "core/types/GeometryArray.h"

#include <cstdint>

class VertexIndexArray : public TGeometryArray<uint16_t>
{
public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 91;
};
