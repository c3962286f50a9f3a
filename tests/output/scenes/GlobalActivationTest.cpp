// Global activations: which descriptions match, which transforms are
// activated, and a request made during a play applied between two frames.

#include "output/FakeFrameTarget.h"
#include "output/FrameBufferManager.h"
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
    GatedBuffer() = default;
    explicit GatedBuffer(orvia::IFrameBufferManager* manager) : RecordingFrameBuffer(manager) {}
    ~GatedBuffer() override
    {
        open = true;
        StopPlayThreads();
    }
    void BeforeFrame()
    {
        inFrame = true;
        while (!open.load() && !IsCancelRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    orvia::test::FrameBeforeTarget m_frameTarget{*this, [this] { BeforeFrame(); }};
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

// Four outputs FB0 to FB3 of one manager.
class FourOutputs : public orvia::IFrameBufferManager
{
public:
    FourOutputs()
    {
        for (int i = 0; i < 4; ++i)
            buffers.push_back(std::make_unique<GatedBuffer>(this));
    }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    orvia::ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<GatedBuffer>> buffers;
};

// An external activation: of the messages "News A" and "Sport" on an output,
// "News" at the start of the description picks the first only; for all
// outputs it goes to each output from FB1 up that plays (queued to its play),
// never to FB0 or an output that is stopped, and answers false.
TEST_F(GlobalActivationScenes, AnExternalActivationReachesTheOutputsThatPlay)
{
    FourOutputs outputs;
    struct Messages
    {
        CPlayItem* news = nullptr;
        CPlayItem* sport = nullptr;
    };
    std::vector<Messages> messages;
    for (const auto& fb : outputs.buffers) {
        Messages m{Item({"Out"}), Item({"Out"})};
        m.news->GetScene()->SetMessageDescription(QStringLiteral("News A"));
        m.sport->GetScene()->SetMessageDescription(QStringLiteral("Sport"));
        fb->GetOutputSceneManager()->AddScene(m.news, 0x6000, true);
        fb->GetOutputSceneManager()->AddScene(m.sport, 0x6000, true);
        messages.push_back(m);
    }
    for (int32_t n : {0, 1, 2}) {
        ASSERT_TRUE(outputs.buffers[n]->GetOutputSceneManager()->StartOutput());
        ASSERT_TRUE(WaitUntil([&] { return outputs.buffers[n]->inFrame.load(); }));
    }
    const auto isOut = [](CPlayItem* item) { return item->GetScene()->GetActiveTransformName() == QStringLiteral("Out"); };

    EXPECT_FALSE(CSceneManager::ActivateOnOutputs(*outputs.buffers[1], true, QStringLiteral("News"),
                                                  QStringLiteral("Out"), CSceneManager::kMatchStartsWith, 0));
    const size_t queued[] = {0, 1, 1, 0};
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(outputs.buffers[n]->GetOutputSceneManager()->GetQueuedActivationCount(), queued[n]) << "FB" << n;
    }
    for (const auto& fb : outputs.buffers) {
        fb->open = true;
    }
    for (size_t n : {1, 2}) {
        ASSERT_TRUE(WaitUntil([&] { return isOut(messages[n].news); })) << "FB" << n;
        EXPECT_FALSE(isOut(messages[n].sport)) << "FB" << n;
    }
    EXPECT_FALSE(isOut(messages[0].news)) << "FB0 is not among the outputs";
    EXPECT_FALSE(isOut(messages[3].news)) << "FB3 does not play";

    // Its own output only: applied at once on a stopped output, answered true.
    EXPECT_TRUE(CSceneManager::ActivateOnOutputs(*outputs.buffers[3], false, QStringLiteral("news"),
                                                 QStringLiteral("Out"), CSceneManager::kMatchStartsWith, 0));
    EXPECT_TRUE(isOut(messages[3].news));
    EXPECT_FALSE(isOut(messages[3].sport));
    for (int32_t n : {0, 1, 2}) {
        outputs.buffers[n]->SetCancelRequested(true);
        EXPECT_TRUE(outputs.buffers[n]->GetOutputSceneManager()->FinishPlay(60000));
    }
}

} // namespace
