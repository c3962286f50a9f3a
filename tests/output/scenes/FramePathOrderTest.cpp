// One output frame followed through the real play loop: each frame the stage
// lists what is on air once, the compositor draws it once, the stage applies
// what was drawn, and then each consumer takes the frame once, in that order,
// with no stage call while the compositor draws or a consumer works. The
// recorders wrap the output's own stage and compositor, so the message plays
// as it would without them; a progressive and an interlaced output (two
// passes, still one compositor call) are both followed.

#include "output/playout/PlayoutTestSupport.h"

#include "output/OutputConsumer.h"
#include "output/compositor/FrameCompositor.h"
#include "output/compositor/FrameDescription.h"
#include "output/framebuffer/FrameBufferItemDrawer.h"
#include "output/scenes/OnAirFrame.h"
#include "output/scenes/OutputStage.h"
#include "output/scenes/PlayItemStage.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::IOutputCompositor;
using orvia::IOutputConsumer;
using orvia::IOutputStage;
using orvia::IStageOutput;
using orvia::OnAirFrame;
using orvia::OutputFrame;
using orvia::test::TimedOutput;

constexpr int32_t kFramePathMessageFrames = 4;

// What the three parts heard, in order, and what ran while each was at work.
class FramePathLog
{
public:
    void Add(const std::string& line)
    {
        std::lock_guard lock(m_lock);
        m_lines.push_back(line);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(m_lock);
        return m_lines;
    }
    // The stage notes a call that came while another part was at work.
    void StageCalled(const char* call)
    {
        if (composing.load())
            Add(std::string("stage ") + call + " while composing");
        if (consuming.load())
            Add(std::string("stage ") + call + " while consuming");
    }

    std::atomic<bool> composing{false};
    std::atomic<bool> consuming{false};

private:
    std::mutex m_lock; // guards m_lines
    std::vector<std::string> m_lines;
};

class RecordingStage : public IOutputStage
{
public:
    explicit RecordingStage(FramePathLog& log) : m_log(log) {}
    void Stage(const std::vector<CPlayItem*>& items, const IStageOutput& output, OnAirFrame& frame) override
    {
        m_log.StageCalled("stage");
        m_real.Stage(items, output, frame);
        m_log.Add("stage " + std::to_string(frame.passCount));
    }
    void Settle(const OnAirFrame& frame) override
    {
        m_log.StageCalled("settle");
        m_real.Settle(frame);
        m_log.Add("settle");
    }

private:
    FramePathLog& m_log;
    orvia::CPlayItemStage m_real;
};

class RecordingCompositor : public IOutputCompositor
{
public:
    RecordingCompositor(FramePathLog& log, orvia::CFrameBuffer& buffer) : m_log(log), m_drawer(buffer), m_real(m_drawer)
    {
    }
    bool Compose(const orvia::FrameDescription& frame) override
    {
        m_log.composing.store(true);
        const bool finished = m_real.Compose(frame);
        m_log.composing.store(false);
        size_t drawn = 0;
        for (const orvia::OnAirEntry& entry : frame.onAir->entries)
            drawn += entry.Has(orvia::OnAirFlag::kDrawn) ? 1 : 0;
        m_log.Add("compose " + std::to_string(drawn));
        return finished;
    }

private:
    FramePathLog& m_log;
    orvia::CFrameBufferItemDrawer m_drawer;
    orvia::CFrameCompositor m_real;
};

class FramePathRecordingConsumer : public IOutputConsumer
{
public:
    FramePathRecordingConsumer(FramePathLog& log, TimedOutput& output) : m_log(log), m_output(output) {}
    void BeginFrame(int32_t frame, int64_t index) override
    {
        const Working working(m_log);
        // The output's own consumer took the frame first, once.
        if (m_output.GetRecord().frames != index + 1)
            m_log.Add("consumer began before the output took frame " + std::to_string(frame));
        m_log.Add("begin");
    }
    void PaceFrame(int32_t) override
    {
        const Working working(m_log);
        m_log.Add("pace");
    }
    bool DeliverFrame(const OutputFrame&) override
    {
        const Working working(m_log);
        m_log.Add("deliver");
        return true;
    }

private:
    struct Working
    {
        explicit Working(FramePathLog& log) : log(log) { log.consuming.store(true); }
        ~Working() { log.consuming.store(false); }
        FramePathLog& log;
    };

    FramePathLog& m_log;
    TimedOutput& m_output;
};

struct FramePathCase
{
    const char* name;
    uint32_t standard;
    size_t passes;
};

class FramePathOrderTest : public orvia::test::SceneTest, public ::testing::WithParamInterface<FramePathCase>
{
};

TEST_P(FramePathOrderTest, EachFrameRunsStageThenCompositorThenEachConsumerOnce)
{
    const FramePathCase& param = GetParam();
    TimedOutput output(param.standard, {50, 1}, kFramePathMessageFrames);
    FramePathLog log;
    RecordingStage stage(log);
    RecordingCompositor compositor(log, output);
    FramePathRecordingConsumer consumer(log, output);
    orvia::CSceneManager& manager = *output.GetOutputSceneManager();
    manager.UseFrameParts(&stage, &compositor);
    ASSERT_TRUE(output.AddOutputConsumer(&consumer));

    CPlayItem* item = orvia::test::NewAnimatedPlayItem();
    ASSERT_GE(manager.AddScene(item, 0x6000, false), 0);
    ASSERT_TRUE(manager.StartOutput());
    ASSERT_TRUE(manager.FinishPlay(60000));
    EXPECT_TRUE(output.RemoveOutputConsumer(&consumer));
    manager.UseFrameParts(nullptr, nullptr);

    const int64_t frames = output.GetRecord().frames;
    ASSERT_GE(frames, kFramePathMessageFrames);
    std::vector<std::string> expected;
    for (int64_t frame = 0; frame < frames; ++frame) {
        // One entry a pass for the one item, each drawn.
        for (const std::string& line : {"stage " + std::to_string(param.passes), "compose " + std::to_string(param.passes),
                                        std::string("settle"), std::string("begin"), std::string("pace"),
                                        std::string("deliver")})
            expected.push_back(line);
    }
    EXPECT_EQ(log.Lines(), expected);
    // The message played through the recorders as it plays without them.
    EXPECT_EQ(output.DrawnIds().size(), static_cast<size_t>(frames) * param.passes);
}

INSTANTIATE_TEST_SUITE_P(Outputs, FramePathOrderTest,
                         ::testing::Values(FramePathCase{"progressive", orvia::test::kStandard720p, 1},
                                           FramePathCase{"interlaced", orvia::test::kStandard1080i, 2}),
                         [](const ::testing::TestParamInfo<FramePathCase>& info) { return info.param.name; });

} // namespace
