// Global activations: which descriptions match, which transforms are
// activated, and a request made during a play applied between two frames.

#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewPlayItem;
using orvia::test::RecordingFrameBuffer;
using orvia::test::WaitUntil;

TEST(GlobalActivationTest, DescriptionMatchesByMode)
{
    const struct
    {
        const char* description;
        const char* pattern;
        int32_t mode;
        bool matches;
    } cases[] = {
        {"Lower Third Left", "lower", CSceneManager::kMatchStartsWith, true},
        {"Big Lower Third", "lower", CSceneManager::kMatchStartsWith, false},
        {"Big Lower Third", "THIRD", CSceneManager::kMatchEndsWith, true},
        {"ird", "third", CSceneManager::kMatchEndsWith, false},
        {"Big Lower Third", "wer th", CSceneManager::kMatchContains, true},
        {"Big Lower Third", "big lower third", CSceneManager::kMatchEquals, true},
        {"Big Lower Third", "big lower", CSceneManager::kMatchEquals, false},
        {"Big Lower Third", "big lower third", 9, true},
        {"Anything", "", CSceneManager::kMatchEquals, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSceneManager::DescriptionMatches(QString::fromLatin1(c.description), QString::fromLatin1(c.pattern),
                                                    c.mode),
                  c.matches)
            << c.description << " / " << c.pattern << " / " << c.mode;
    }
}

class GlobalActivationScenes : public orvia::test::SceneTest
{
protected:
    CPlayItem* Item(std::initializer_list<const char*> transforms)
    {
        CPlayItem* item = NewPlayItem();
        for (const char* name : transforms) {
            m_scope.Last()->lists[QString::fromLatin1(name)];
        }
        return item;
    }
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(GlobalActivationScenes, AppliedAtOnceWithoutAPlay)
{
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* a = Item({"Out", "Fly Out", "Out Fast"});
    CPlayItem* b = Item({"Idle"});
    output.AddScene(a, 0x2, true);
    output.AddScene(b, 0x2, true);
    EXPECT_TRUE(output.GlobalActivation(QString(), QStringLiteral("Out"), 0, 0));
    EXPECT_EQ(a->GetScene()->GetActiveTransformName(), QStringLiteral("Out"));
    EXPECT_NE(b->GetScene()->GetActiveTransformName(), QStringLiteral("Out"));
    // Every transform whose name starts with the text, the last one active.
    EXPECT_TRUE(output.GlobalActivation(QString(), QStringLiteral("fly"), 0, 1));
    EXPECT_EQ(a->GetScene()->GetActiveTransformName(), QStringLiteral("Fly Out"));
    // An empty transform name does nothing; the canvas refuses.
    EXPECT_FALSE(output.ApplyGlobalActivation(QString(), QString(), 0, 0));
    EXPECT_FALSE(fb.GetCanvasSceneManager()->GlobalActivation(QString(), QStringLiteral("Out"), 0, 0));
}

// Holds the play inside a frame until the test lets it go on.
class GatedBuffer : public RecordingFrameBuffer
{
public:
    ~GatedBuffer() override
    {
        open = true;
        StopPlayThreads();
    }
    int32_t RenderOutputFrame(int32_t frame, bool is720p, const std::vector<CPlayItem*>* items) override
    {
        inFrame = true;
        while (!open.load() && !IsCancelRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return RecordingFrameBuffer::RenderOutputFrame(frame, is720p, items);
    }
    std::atomic<bool> inFrame{false};
    std::atomic<bool> open{false};
};

TEST_F(GlobalActivationScenes, DuringAPlayTheRequestWaitsForTheNextFrame)
{
    GatedBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* a = Item({"Out"});
    output.AddScene(a, 0x6000, false);
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(WaitUntil([&] { return fb.inFrame.load(); }));
    EXPECT_TRUE(output.GlobalActivation(QString(), QStringLiteral("Out"), 0, 0));
    // Inside a frame: queued, not applied.
    EXPECT_EQ(output.GetQueuedActivationCount(), 1u);
    EXPECT_NE(a->GetScene()->GetActiveTransformName(), QStringLiteral("Out"));
    fb.open = true;
    ASSERT_TRUE(WaitUntil([&] { return a->GetScene()->GetActiveTransformName() == QStringLiteral("Out"); }));
    EXPECT_EQ(output.GetQueuedActivationCount(), 0u);
    fb.SetCancelRequested(true);
    EXPECT_TRUE(output.FinishPlay(60000));
}

TEST_F(GlobalActivationScenes, ACloneSendsTheRequestToItsParent)
{
    RecordingFrameBuffer parent;
    RecordingFrameBuffer clone;
    clone.SetCloneParent(&parent);
    CPlayItem* a = Item({"Out"});
    parent.GetOutputSceneManager()->AddScene(a, 0x2, true);
    EXPECT_TRUE(clone.GetOutputSceneManager()->GlobalActivation(QString(), QStringLiteral("Out"), 0, 0));
    EXPECT_EQ(a->GetScene()->GetActiveTransformName(), QStringLiteral("Out"));
}

} // namespace
