// What an output tells others about itself: automation clients hear of a
// new raster (event 18) whether or not a back-end accepts the standard, the
// current buffer's views of a changed
// scene list (1615; with an item the last selection is the canvas's again),
// the feature target made again when its feature bit is set on a context,
// and an editing system's buffer made with its canvas play thread.

#include "output/EglTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/ports/OutputDocument.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

class HintCountingDocument : public orvia::IOutputDocument
{
public:
    void UpdateAllViews(uint32_t hint, CPlayItem*) override { hints.push_back(hint); }
    void ClearTextEditingPage() override {}
    void OnSceneClearing(CPlayItem*) override {}
    void OnSceneCleared(int32_t, CSceneGraph*) override {}
    void SetActiveScene(const QString&, CPlayItem*) override {}
    void ShowScene(CPlayItem*) override {}
    void SetModifiedFlag(bool) override {}
    void ClearUndoList() override {}
    void NotifyViews(uint32_t, CSceneGraph*, CNode*) override {}
    void TakeCanvasStandard(const CS&) override {}
    void TakeMessagePath(const QString&) override {}
    void SetAnimationLength(int32_t) override {}
    bool HasCanvasView() override { return true; }
    std::vector<uint32_t> hints;
};

class NoticesOwner : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return 0; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    orvia::IOutputDocument* GetOutputDocument() const override { return document; }
    void StopAll() override {}
    void DeleteAll() override {}
    orvia::IOutputDocument* document = nullptr;
    int32_t current = 0;
};

TEST(FrameBufferNotices, ANewRasterIsAnnouncedToAutomationClients)
{
    orvia::test::PlayEvents events;
    CFrameBuffer fb(nullptr);
    ASSERT_TRUE(fb.SetStandard(0x02));
    EXPECT_EQ(events.Numbers({18}), std::vector<int32_t>{18});
    // A change the base cannot make (no standard is supported) says nothing.
    EXPECT_FALSE(fb.ChangeStandard(0x03));
    EXPECT_EQ(events.Numbers({18}).size(), 1u);
    fb.StopPlayThreads();
}

TEST(FrameBufferNotices, OnlyTheCurrentBufferTellsItsViewsOfAChangedSceneList)
{
    struct Case
    {
        int32_t current;
        bool withItem;
        bool told;
        bool outputSelected; // afterwards
    };
    // Every buffer takes its canvas message next after an item's notice.
    const Case cases[] = {{0, true, true, false}, {0, false, true, true}, {1, true, false, false}};
    for (const Case& c : cases) {
        HintCountingDocument document;
        NoticesOwner owner;
        owner.document = &document;
        owner.current = c.current;
        CFrameBuffer fb(&owner);
        fb.SetOutputSelected(true);
        std::unique_ptr<CPlayItem> item(orvia::test::NewItem(3, QStringLiteral("/msgs/1.orv")));
        fb.NotifySceneListChanged(c.withItem ? item.get() : nullptr);
        EXPECT_EQ(document.hints, c.told ? std::vector<uint32_t>{1615} : std::vector<uint32_t>{})
            << c.current << " " << c.withItem;
        EXPECT_EQ(fb.GetOutputSelected(), c.outputSelected) << c.current << " " << c.withItem;
        fb.StopPlayThreads();
    }
}

// For an editing system the canvas manager's play thread is there from the
// buffer's start; otherwise no thread is made before a play needs one.
TEST(FrameBufferNotices, AnEditingSystemsBufferStartsWithTheCanvasPlayThread)
{
    for (const bool editing : {true, false}) {
        CSceneGraph::SetEditingSystemMode(editing);
        CFrameBuffer fb(nullptr);
        CSceneGraph::SetEditingSystemMode(false);
        EXPECT_EQ(fb.GetCanvasSceneManager()->HasPlayThread(), editing);
        EXPECT_FALSE(fb.GetOutputSceneManager()->HasPlayThread());
        fb.StopPlayThreads();
    }
}

using FrameBufferFeatureTarget = orvia::test::EglFixture;

TEST_F(FrameBufferFeatureTarget, SettingTheFeatureBitMakesTheTargetOnTheCurrentContext)
{
    CFrameBuffer withoutContext(nullptr);
    withoutContext.SetPictureSize(64, 32);
    withoutContext.SetFeature(CFrameBuffer::kFeatureTargetBit, true);
    EXPECT_EQ(withoutContext.GetFeatureFBO(), nullptr) << "no context: made by the next draw";
    EXPECT_EQ(withoutContext.GetFeature(CFrameBuffer::kFeatureTargetBit), 1u);

    ORVIA_START_GL_OR_SKIP(16, 16);
    if (!CFrameBuffer::HasFboTextures())
        GTEST_SKIP() << "no frame-buffer objects with texture attachments";
    CFrameBuffer fb(nullptr);
    fb.SetPictureSize(64, 32);
    fb.SetFeature(CFrameBuffer::kFeatureTargetBit, true);
    EXPECT_NE(fb.GetFeatureFBO(), nullptr);
    // Another bit leaves the target alone.
    CFrameBuffer other(nullptr);
    other.SetPictureSize(64, 32);
    other.SetFeature(3, true);
    EXPECT_EQ(other.GetFeatureFBO(), nullptr);
    fb.StopPlayThreads();
    other.StopPlayThreads();
    withoutContext.StopPlayThreads();
}

} // namespace
