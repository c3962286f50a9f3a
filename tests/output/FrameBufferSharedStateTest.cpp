// The small state every output shares: request bits, the stopped, hold and
// capture-lock flags, the second auxiliary value, the pause release, the
// serial number and capability word of an output without a board, the
// preload floor, and the automation event of an output that goes.

#include "output/framebuffer/FrameBuffer.h"
#include "output/playout/PlayoutTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using orvia::CFrameBuffer;

// An output of its own kind: video inputs, capabilities and a preload floor.
class CapableOutput : public CFrameBuffer
{
public:
    CapableOutput(bool video, bool a, bool b, bool c)
        : CFrameBuffer(nullptr), m_video(video), m_a(a), m_b(b), m_c(c)
    {
    }
    ~CapableOutput() override { StopPlayThreads(); }
    bool HasVideoInput() const override { return m_video; }
    bool HasCapabilityA() const override { return m_a; }
    bool HasCapabilityB() const override { return m_b; }
    bool HasCapabilityC() const override { return m_c; }
    int32_t GetMinPreloadFrames() const override { return 6; }
    bool ReleasePause(int32_t kind) override
    {
        released.push_back(kind);
        return true;
    }
    std::vector<int32_t> released;

private:
    bool m_video, m_a, m_b, m_c;
};

TEST(FrameBufferSharedState, TheFlagsAndValuesKeepWhatIsSet)
{
    CFrameBuffer fb(nullptr);
    EXPECT_FALSE(fb.GetHoldFlag());
    EXPECT_FALSE(fb.GetCaptureLock());
    EXPECT_EQ(fb.GetAuxiliary2(), 0);
    EXPECT_FALSE(fb.WasStopped());
    fb.SetHoldFlag(true);
    fb.SetCaptureLock(true);
    fb.SetAuxiliary2(-7);
    fb.SetStopped(true);
    EXPECT_TRUE(fb.GetHoldFlag());
    EXPECT_TRUE(fb.GetCaptureLock());
    EXPECT_EQ(fb.GetAuxiliary2(), -7);
    EXPECT_TRUE(fb.WasStopped());
    // Request bits gather until the output's frame takes them.
    fb.AddRequestBits(0x1);
    fb.AddRequestBits(0x4);
    EXPECT_EQ(fb.GetRenderRequest(), 0x5u);
}

TEST(FrameBufferSharedState, AnOutputWithoutABoardHasNoSerialNumberAndTheBaseCapabilities)
{
    CFrameBuffer fb(nullptr);
    QString serial;
    EXPECT_FALSE(fb.GetSerialNumber(&serial));
    EXPECT_EQ(serial, QStringLiteral("N/A"));
    EXPECT_FALSE(fb.GetSerialNumber(nullptr));
    EXPECT_EQ(fb.GetCapabilities(), 894u);
    EXPECT_EQ(fb.GetPreloadFloor(), 0);
    EXPECT_FALSE(fb.IsPauseReleased());
}

TEST(FrameBufferSharedState, TheCapabilityWordFollowsTheOutputsCapabilities)
{
    struct Case
    {
        bool video, a, b, c;
        uint32_t word;
    };
    const Case cases[] = {
        {false, false, false, false, 894u}, {true, false, false, false, 895u}, {false, false, false, true, 894u | 0x800u},
        {true, true, true, true, 895u | 0x800u},
    };
    for (const Case& c : cases) {
        CapableOutput fb(c.video, c.a, c.b, c.c);
        EXPECT_EQ(fb.GetCapabilities(), c.word) << c.video << c.a << c.b << c.c;
        EXPECT_EQ(fb.GetPreloadFloor(), 6) << "the back-end's fewest preload frames";
    }
}

TEST(FrameBufferSharedState, APauseReleasedReleasesTheHeldPause)
{
    CapableOutput fb(false, false, false, false);
    fb.SetPauseReleased(false);
    EXPECT_TRUE(fb.released.empty());
    fb.SetPauseReleased(true);
    EXPECT_EQ(fb.released, std::vector<int32_t>{1});
    EXPECT_FALSE(fb.IsPauseReleased());
}

TEST(FrameBufferSharedState, AnOutputThatGoesTellsTheAutomationClients)
{
    orvia::test::PlayEvents events;
    {
        CFrameBuffer fb(nullptr);
        EXPECT_TRUE(events.Numbers({46}).empty());
    }
    EXPECT_EQ(events.Numbers({46}), std::vector<int32_t>{46});
}

} // namespace

namespace {

// An output whose board takes a genlock source.
class GenlockOutput : public CFrameBuffer
{
public:
    GenlockOutput() : CFrameBuffer(nullptr) {}
    ~GenlockOutput() override { StopPlayThreads(); }
    bool SetGenlock(int32_t source) override
    {
        sources.push_back(source);
        return source >= 0;
    }
    std::vector<int32_t> sources;
};

TEST(FrameBufferBoardHooks, AnOutputWithoutABoardAnswersNone)
{
    CFrameBuffer fb(nullptr);
    CFrameBuffer other(nullptr);
    EXPECT_FALSE(fb.SwapBoard(&other));
    EXPECT_FALSE(fb.ClearAllFrameBuffers());
    EXPECT_EQ(fb.GenlockAvailable(), 0);
    int32_t source = 9;
    EXPECT_FALSE(fb.GetGenlock(&source));
    EXPECT_EQ(source, 9) << "untouched";
    EXPECT_FALSE(fb.SetGenlockEx(2, 0));
    EXPECT_FALSE(fb.PrepareTranscode(true));
    EXPECT_FALSE(fb.TranscodeYuva());
    EXPECT_EQ(fb.GetAudioSampleRate(), 0);
    EXPECT_EQ(fb.GetAudioChannels(), 0);
    EXPECT_FALSE(fb.AdvancedSettings(nullptr));
    EXPECT_EQ(fb.GetNextBufferName(), 0);
}

TEST(FrameBufferBoardHooks, TheSecondGenlockFormSetsTheSource)
{
    GenlockOutput fb;
    EXPECT_TRUE(fb.SetGenlockEx(3, 77));
    EXPECT_FALSE(fb.SetGenlockEx(-1, 0));
    EXPECT_EQ(fb.sources, (std::vector<int32_t>{3, -1}));
}

} // namespace
