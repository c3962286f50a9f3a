// The output channel's frame step as the play loop calls it
// (COutputChannel::RunFrame): the back-end's frame target begins each
// frame and answers draw, skip or end; only a frame answered draw into a
// target with a size reaches the stage and the compositor, and every frame
// ends through the target with what its begin answered. A drawing that
// throws ends nothing: the target undoes its frame's marks. A buffer that
// gives no target of its own shows nothing: the plug-ins hear of the frame.

#include "output/OutputChannel.h"
#include "output/OutputFrameTarget.h"
#include "output/compositor/FrameDescription.h"
#include "output/compositor/OutputCompositor.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/OnAirFrame.h"
#include "output/scenes/OutputStage.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test::outputchannel {

// A back-end's frame target: it answers `start` with a target of `width` x
// `height` and notes its calls; in the software play (no list) it gives its
// own list.
class NotingTarget : public IOutputFrameTarget
{
public:
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override
    {
        calls.push_back("begin " + std::to_string(step.frame) + (step.progressive ? " progressive" : " interlaced")
                        + (step.items ? "" : " without a list"));
        if (!step.items)
            step.items = &ownItems;
        target.width = width;
        target.height = height;
        return start;
    }
    int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart begun, bool finished) override
    {
        calls.push_back("end " + std::to_string(step.frame) + (begun == start ? " as begun" : " otherwise")
                        + (finished ? " finished" : " going on"));
        return answer;
    }
    void AbandonOutputFrame() override { calls.push_back("abandon"); }

    FrameStart start = FrameStart::kDraw;
    int32_t width = 64;
    int32_t height = 36;
    int32_t answer = 0;
    std::vector<CPlayItem*> ownItems;
    std::vector<std::string> calls;
};

// The stage: it lists nothing and notes how many items it was given.
class CountingStage : public IOutputStage
{
public:
    void Stage(const std::vector<CPlayItem*>& items, const IStageOutput&, OnAirFrame& frame) override
    {
        frame.Clear();
        listed.push_back(items.size());
    }
    void Settle(const OnAirFrame&) override { ++settled; }

    std::vector<size_t> listed;
    int settled = 0;
};

// The compositor: it answers `finished`, or throws.
class CountingCompositor : public IOutputCompositor
{
public:
    bool Compose(const FrameDescription&) override
    {
        ++composed;
        if (throws)
            throw std::runtime_error("the drawing failed");
        return finished;
    }

    int composed = 0;
    bool finished = true;
    bool throws = false;
};

// A plain buffer whose channel runs the fakes above.
class OutputChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        buffer.OutputChannel().UseParts(&stage, &compositor);
        buffer.OutputChannel().UseTarget(&target);
    }
    void TearDown() override
    {
        buffer.OutputChannel().UseTarget(nullptr);
        buffer.OutputChannel().UseParts(nullptr, nullptr);
    }

    NotingTarget target;
    CountingStage stage;
    CountingCompositor compositor;
    std::vector<CPlayItem*> items;
    RecordingFrameBuffer buffer;
};

TEST_F(OutputChannelTest, OnlyAFrameAnsweredDrawIntoATargetWithASizeIsDrawnAndEveryFrameEndsThroughTheTarget)
{
    struct Case
    {
        const char* name;
        FrameStart start;
        int32_t width;
        bool composerFinishes;
        int composed;
        const char* end;
    };
    const Case cases[] = {
        {"drawn, finished", FrameStart::kDraw, 64, true, 1, "end 7 as begun finished"},
        {"drawn, going on", FrameStart::kDraw, 64, false, 1, "end 7 as begun going on"},
        {"a readied target without a size has finished", FrameStart::kDraw, 0, false, 0, "end 7 as begun finished"},
        {"skipped", FrameStart::kSkip, 64, true, 0, "end 7 as begun going on"},
        {"the play ends", FrameStart::kEnd, 64, true, 0, "end 7 as begun going on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.calls.clear();
        target.start = c.start;
        target.width = c.width;
        target.answer = CFrameBuffer::kOutputFrameRendered | CFrameBuffer::kOutputFrameStreamError;
        compositor.composed = 0;
        compositor.finished = c.composerFinishes;
        stage.listed.clear();
        stage.settled = 0;

        EXPECT_EQ(buffer.OutputChannel().RunFrame({7, true, &items}), target.answer) << "the target's answer is the frame's";
        EXPECT_EQ(target.calls, (std::vector<std::string>{"begin 7 progressive", c.end}));
        EXPECT_EQ(compositor.composed, c.composed);
        EXPECT_EQ(static_cast<int>(stage.listed.size()), c.composed);
        EXPECT_EQ(stage.settled, c.composed);
    }
}

TEST_F(OutputChannelTest, TheSoftwarePlayDrawsTheListTheTargetGives)
{
    target.ownItems.assign(3, nullptr);
    buffer.OutputChannel().RunFrame({2, false, nullptr});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"begin 2 interlaced without a list", "end 2 as begun finished"}));
    EXPECT_EQ(stage.listed, (std::vector<size_t>{3}));
    items.assign(2, nullptr);
    buffer.OutputChannel().RunFrame({3, false, &items});
    EXPECT_EQ(stage.listed, (std::vector<size_t>{3, 2})) << "the play's own list when it has one";
}

TEST_F(OutputChannelTest, ADrawingThatThrowsIsAbandonedNotEnded)
{
    compositor.throws = true;
    EXPECT_THROW(buffer.OutputChannel().RunFrame({4, true, &items}), std::runtime_error);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"begin 4 progressive", "abandon"}));
    // The next frame runs as any other.
    compositor.throws = false;
    target.calls.clear();
    buffer.OutputChannel().RunFrame({5, true, &items});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"begin 5 progressive", "end 5 as begun finished"}));
}

// Without a target of its own a buffer shows nothing: nothing is drawn, the
// plug-ins hear of each frame (kind 4), and a failing frame handler ends
// the play.
TEST_F(OutputChannelTest, ABufferWithoutATargetOfItsOwnDrawsNothingAndItsPlugInsHearTheFrame)
{
    PlayEvents events;
    buffer.OutputChannel().UseTarget(nullptr);
    buffer.SetRenderRequest(3);
    EXPECT_EQ(buffer.OutputChannel().RunFrame({6, true, &items}), 0);
    EXPECT_EQ(buffer.GetRenderRequest(), 0u) << "the frame takes the render request";
    events.frameResult = 5;
    EXPECT_EQ(buffer.OutputChannel().RunFrame({7, true, &items}), CFrameBuffer::kOutputFrameEnded);
    EXPECT_EQ(events.FrameEvents(), (std::vector<std::pair<int32_t, int32_t>>{{6, 4}, {7, 4}}));
    EXPECT_EQ(compositor.composed, 0);
    EXPECT_TRUE(target.calls.empty());
}

} // namespace orvia::test::outputchannel
