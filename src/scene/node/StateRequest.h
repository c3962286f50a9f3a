#pragma once

// StateRequest: how a node turns a request for its animation state at
// (frame, field) into the frame and field it evaluates, before any cache is
// asked:
//
// 1. A field outside 0..3 is refused.
// 2. Fields are dropped (field 0) when the output does not keep them and
//    the play state asks for whole frames.
// 3. Clamp to the transformation: before its start the request fails unless
//    the first frame holds (then the start frame, and a field becomes the
//    earlier field of the output: 1 when field 1 comes first, else 2); after
//    its last frame it fails unless the last frame holds (then the last frame).
// 4. Field 3 (stencil-interlaced) takes the field of the node's primary
//    cached state (3 there counts as 2); a primary that holds no valid field
//    (-1 after a re-activation) refuses the request.
//
// Frames here are absolute (scene frames).

#include <cstdint>

namespace orvia {

class StateRequest
{
public:
    struct Timing
    {
        int32_t start = 0;
        int32_t length = 1;
        bool holdFirst = false;
        bool holdLast = false;
    };

    struct Context
    {
        // Field 1 is the earlier field of the output (2 otherwise, and 2
        // without an output).
        bool fieldOneFirst = false;
        // The play state keeps fields as asked.
        bool keepFields = true;
        // The play state asks for whole frames (used when fields are not kept).
        bool wholeFramesOnly = false;
        // The field the primary cached state holds.
        int32_t primaryField = 0;
    };

    enum class Outcome
    {
        Ok,
        InvalidField,  // the field asked for (or the one field 3 resolved to) is outside 0..3
        BeforeStart,   // before the start without hold-first
        AfterEnd,      // after the last frame without hold-last
    };

    struct Result
    {
        Outcome outcome = Outcome::Ok;
        int32_t frame = 0;
        int32_t field = 0;
        // Field 3 was resolved through the primary state.
        bool stencilAdjusted = false;
    };

    static Result Resolve(int32_t frame, int32_t field, const Timing& timing, const Context& context);
};

} // namespace orvia
