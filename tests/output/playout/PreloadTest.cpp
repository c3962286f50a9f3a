// The preload of an output before a play, reached through the frame buffer.

#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/PreloadPlan.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvia::PauseEntry;

// A back-end that holds up to `most` frames and notes the ones it got.
class BoardOutput : public orvia::test::RecordingFrameBuffer
{
public:
    explicit BoardOutput(int32_t most) : m_most(most) {}
    int32_t GetMaxPreloadFrames() const override { return m_most; }
    bool PreloadFrame(int32_t frame, bool) override
    {
        frames.push_back(frame);
        return true;
    }
    std::vector<int32_t> frames;

private:
    int32_t m_most;
};

// The main frame's preload default: 50 frames.
class Preferences : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return false; }
    int32_t GetDefaultPreloadFrames() const override { return 50; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return false; }
};

class PreloadTest : public orvia::test::SceneTest
{
protected:
    Preferences m_preferences;
    orvia::ScopedService<orvia::IOutputPreferences> m_service{&m_preferences};
    // A canvas message of `length` frames.
    void Message(orvia::CFrameBuffer& fb, int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
        node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
        item->GetScene()->AddLink(node, nullptr, -1, false);
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    }
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(PreloadTest, TheBaseFrameBufferPreloadsNothing)
{
    orvia::test::RecordingFrameBuffer fb;
    Message(fb, 100);
    EXPECT_EQ(fb.Preload(false), 0);
    EXPECT_FALSE(fb.IsPreloaded());
    EXPECT_FALSE(fb.IsPreloading());
}

TEST_F(PreloadTest, APauseLimitsThePreload)
{
    // The table is rebuilt from the message: a pause left from an earlier
    // play is gone, the message's pause at 10 limits the preload.
    const struct
    {
        int32_t leftOver;
        size_t rendered;
    } cases[] = {{5, 10}, {50, 10}};
    for (const auto& c : cases) {
        BoardOutput fb(200);
        Message(fb, 100);
        bool create = true;
        ASSERT_TRUE(fb.GetScene()->GetPauseNode(&create)->SetPause(10, 1, 2, 5));
        fb.GetPauseTable().push_back(PauseEntry{2, 5, c.leftOver, false});
        orvia::test::PlayEvents events;
        EXPECT_EQ(fb.Preload(false), 10);
        EXPECT_TRUE(fb.IsPreloaded());
        EXPECT_EQ(fb.frames.size(), c.rendered);
        EXPECT_EQ(fb.GetStatusText(), QStringLiteral("Animation preloaded on FB0"));
        // A play does not preload while one runs.
        fb.SetRunning(true);
        EXPECT_EQ(fb.Preload(false), 0);
        fb.SetRunning(false);
    }
}

TEST_F(PreloadTest, AMessageLongerThanTheBoardPreloadsWhatItHolds)
{
    BoardOutput fb(2);
    Message(fb, 100);
    EXPECT_EQ(fb.Preload(false), 2);
    EXPECT_EQ(fb.frames, (std::vector<int32_t>{0, 1}));
}

} // namespace
