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
    // How many arrays deep its elements go (1: no array among them).
    int nesting = 1;

    // The most arrays inside one another ("Out of stack space" beyond), so
    // that a value never takes more stack to copy or free than a thread has.
    static constexpr int kMaxNesting = 64;

    // One dimension of `count` elements from 0.
    static std::shared_ptr<ScriptArrayData> OfCount(size_t count);
    int64_t Index(const std::vector<int32_t>& indexes) const;
    // Counts `element`, about to be stored in this array, into its nesting.
    void NoteElement(const ScriptValue& element);
};

} // namespace orvia::vbscript
