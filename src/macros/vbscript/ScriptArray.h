#pragma once

// ScriptArrayData: the elements of a script array with the bounds of each
// dimension, the first index running fastest (the storage order of the
// automation arrays). ScriptArrayData::Index gives the position of an index
// list, or -1 when an index is out of its bounds.

#include "macros/vbscript/ScriptValue.h"

#include <cstdint>
#include <vector>

namespace orvia::vbscript {

struct ScriptArrayBound
{
    int32_t lower = 0;
    int32_t count = 0;
};

struct ScriptArrayData
{
    std::vector<ScriptArrayBound> bounds;
    std::vector<ScriptValue> elements;
    // Fixed by Dim a(n): ReDim refuses it.
    bool fixedSize = false;

    // One dimension of `count` elements from 0.
    static std::shared_ptr<ScriptArrayData> OfCount(size_t count);
    int64_t Index(const std::vector<int32_t>& indexes) const;
};

} // namespace orvia::vbscript
