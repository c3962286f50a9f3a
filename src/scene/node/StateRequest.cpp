#include "scene/node/StateRequest.h"

namespace orvia {

namespace {

constexpr int32_t kStencilField = 3;

bool IsValidField(int32_t field)
{
    return field >= 0 && field <= kStencilField;
}

} // namespace

StateRequest::Result StateRequest::Resolve(int32_t frame, int32_t field, const Timing& timing, const Context& context)
{
    Result result;
    result.frame = frame;
    result.field = field;
    if (!IsValidField(field)) {
        result.outcome = Outcome::InvalidField;
        return result;
    }
    if (!context.keepFields && field != 0 && context.wholeFramesOnly) {
        result.field = 0;
    }
    const int64_t last = int64_t{timing.start} + timing.length - 1;
    if (frame < timing.start) {
        if (!timing.holdFirst) {
            result.outcome = Outcome::BeforeStart;
            return result;
        }
        result.frame = timing.start;
        if (result.field != 0) {
            result.field = context.fieldOneFirst ? 1 : 2;
        }
    } else if (frame > last) {
        if (!timing.holdLast) {
            result.outcome = Outcome::AfterEnd;
            return result;
        }
        result.frame = static_cast<int32_t>(last);
    }
    if (result.field == kStencilField) {
        result.field = context.primaryField == kStencilField ? 2 : context.primaryField;
        result.stencilAdjusted = true;
        if (!IsValidField(result.field)) {
            result.outcome = Outcome::InvalidField;
        }
    }
    return result;
}

} // namespace orvia
