// How a request for a node's state at (frame, field) is clamped to its
// transformation and how its field is settled.

#include "scene/node/StateRequest.h"

#include <gtest/gtest.h>

namespace {

using orvia::StateRequest;
using Outcome = StateRequest::Outcome;

TEST(StateRequest, ClampingHoldsAndFields)
{
    // A transformation over frames 10..29.
    const StateRequest::Timing plain{10, 20, false, false};
    const StateRequest::Timing holding{10, 20, true, true};
    StateRequest::Context fieldTwoFirst;
    StateRequest::Context fieldOneFirst;
    fieldOneFirst.fieldOneFirst = true;

    struct Case
    {
        const char* what;
        int32_t frame;
        int32_t field;
        StateRequest::Timing timing;
        StateRequest::Context context;
        Outcome outcome;
        int32_t resolvedFrame;
        int32_t resolvedField;
    };
    const Case cases[] = {
        {"inside", 15, 0, plain, fieldTwoFirst, Outcome::Ok, 15, 0},
        {"first frame", 10, 2, plain, fieldTwoFirst, Outcome::Ok, 10, 2},
        {"last frame", 29, 1, plain, fieldTwoFirst, Outcome::Ok, 29, 1},
        {"before the start", 9, 0, plain, fieldTwoFirst, Outcome::BeforeStart, 9, 0},
        {"after the end", 30, 0, plain, fieldTwoFirst, Outcome::AfterEnd, 30, 0},
        {"held first frame", 3, 0, holding, fieldTwoFirst, Outcome::Ok, 10, 0},
        {"held first frame, earlier field 2", 3, 1, holding, fieldTwoFirst, Outcome::Ok, 10, 2},
        {"held first frame, earlier field 1", 3, 2, holding, fieldOneFirst, Outcome::Ok, 10, 1},
        {"held last frame keeps the field", 90, 1, holding, fieldTwoFirst, Outcome::Ok, 29, 1},
        {"field 4", 15, 4, plain, fieldTwoFirst, Outcome::InvalidField, 15, 4},
        {"field -1", 15, -1, holding, fieldTwoFirst, Outcome::InvalidField, 15, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StateRequest::Result r = StateRequest::Resolve(c.frame, c.field, c.timing, c.context);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.frame, c.resolvedFrame);
        EXPECT_EQ(r.field, c.resolvedField);
        EXPECT_FALSE(r.stencilAdjusted);
    }
}

TEST(StateRequest, StencilFieldTakesThePrimaryStatesField)
{
    const StateRequest::Timing timing{0, 10, false, false};
    struct Case
    {
        int32_t primaryField;
        Outcome outcome;
        int32_t field;
    };
    for (const Case& c : {Case{0, Outcome::Ok, 0}, Case{1, Outcome::Ok, 1}, Case{2, Outcome::Ok, 2},
                          Case{3, Outcome::Ok, 2}, Case{-1, Outcome::InvalidField, -1}}) {
        StateRequest::Context context;
        context.primaryField = c.primaryField;
        const StateRequest::Result r = StateRequest::Resolve(4, 3, timing, context);
        EXPECT_TRUE(r.stencilAdjusted) << c.primaryField;
        EXPECT_EQ(r.outcome, c.outcome) << c.primaryField;
        EXPECT_EQ(r.field, c.field) << c.primaryField;
    }
}

TEST(StateRequest, WholeFramePlayDropsFieldsUnlessTheyAreKept)
{
    const StateRequest::Timing timing{0, 10, false, false};
    StateRequest::Context context;
    context.keepFields = false;
    context.wholeFramesOnly = true;
    EXPECT_EQ(StateRequest::Resolve(4, 2, timing, context).field, 0);
    context.keepFields = true;
    EXPECT_EQ(StateRequest::Resolve(4, 2, timing, context).field, 2);
    context.keepFields = false;
    context.wholeFramesOnly = false;
    EXPECT_EQ(StateRequest::Resolve(4, 2, timing, context).field, 2);
}

} // namespace
