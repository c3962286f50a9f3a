// Operations of the canvas document on the current scene's timeline set as
// a whole: a shared flag handed to every primitive, the text windows in
// range at the current frame, a visit of every text window, one tab spacing
// for all of them; and the erase of every output.

#include "document/CurrentTime.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/ports/OutputChannelControl.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

// A primitive that notes the flags handed to it.
class FlagNotingPrimitive : public TestPrimitive
{
public:
    bool SetBoolProperty(int32_t property, int32_t index, bool value) override
    {
        flags.push_back({property, value});
        (void)index;
        return true;
    }
    std::vector<std::pair<int32_t, bool>> flags;
};

// Three channels (0 to 2) that note what they are told to erase.
class ThreeErasedChannels : public IOutputChannelControl
{
public:
    int32_t GetLastNumber() const override { return 2; }
    bool Exists(int32_t number) const override { return number >= 0 && number <= 2; }
    bool IsLiveOutput(int32_t) const override { return true; }
    bool IsHardwareOutput(int32_t) const override { return false; }
    int32_t CountHardwareOutputs() const override { return 0; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 0; }
    int32_t GetOutputGroup(int32_t) const override { return 0; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t number, int32_t, int32_t) override
    {
        selected.push_back(number);
        return true;
    }
    void Erase(int32_t number, int32_t kind, int32_t option) override { erased.push_back({number, kind, option}); }
    void EraseAllOutputs() override {}
    bool SwapContents(int32_t, int32_t) override { return false; }
    struct Erased
    {
        int32_t number, kind, option;
        bool operator==(const Erased&) const = default;
    };
    std::vector<Erased> erased;
    std::vector<int32_t> selected;
};

class TimelineSetOperationsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_scene = std::make_unique<CSceneGraph>(false);
        for (int i = 0; i < 2; ++i) {
            auto* window = new CWindow2D(CWindow2D::kText);
            window->SetSize(400, 100);
            m_windows.push_back(window);
            m_nodes.push_back(Add(window));
        }
        m_other = new FlagNotingPrimitive();
        m_nodes.push_back(Add(m_other));
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
        m_doc->SelectNodes(m_nodes);
    }
    void TearDown() override
    {
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    CNode* Add(CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, m_scene.get(), true);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::vector<CWindow2D*> m_windows;
    FlagNotingPrimitive* m_other = nullptr;
    std::vector<CNode*> m_nodes;
    CCurrentTime m_time;
    ScopedService<CCurrentTime> m_timeService{&m_time};
};

TEST_F(TimelineSetOperationsTest, ASharedFlagReachesEveryPrimitiveOfTheTimelineSet)
{
    EXPECT_GE(m_doc->ApplyToAllPrimitives(36, true), 1);
    EXPECT_EQ(m_doc->ApplyToAllPrimitives(CTimelineDoc::kLastSharedFlag + 1, true), 0) << "codes above 36";
    EXPECT_EQ(m_doc->ApplyToAllPrimitives(-1, true), 0);
    const std::vector<std::pair<int32_t, bool>> expected{{36, true}};
    EXPECT_EQ(m_other->flags, expected);
    // Only the timeline set: a node left out keeps its flags.
    m_doc->SelectNodes({m_nodes[0]});
    m_doc->ApplyToAllPrimitives(5, false);
    EXPECT_EQ(m_other->flags, expected);
    m_doc->SelectNodes({m_nodes[2]});
    EXPECT_EQ(m_doc->ApplyToAllPrimitives(5, false), 1);
    const std::vector<std::pair<int32_t, bool>> both{{36, true}, {5, false}};
    EXPECT_EQ(m_other->flags, both);
}

TEST_F(TimelineSetOperationsTest, TextWindowsInRangeAtTheCurrentFrameAreCounted)
{
    EXPECT_TRUE(m_doc->HasSeveralActiveTextWindows());
    // The second window starts after the current frame.
    m_nodes[1]->SetStartFrame(50, true);
    EXPECT_FALSE(m_doc->HasSeveralActiveTextWindows());
    m_time.SetAnimationLength(nullptr, 50, false, nullptr);
    EXPECT_EQ(m_nodes[0]->IsFrameInRange(50), m_doc->HasSeveralActiveTextWindows());
    m_doc->SelectNodes({m_nodes[0]});
    EXPECT_FALSE(m_doc->HasSeveralActiveTextWindows()) << "one window in the set";

    std::vector<std::pair<CWindow2D*, int32_t>> visited;
    m_doc->SelectNodes(m_nodes);
    EXPECT_EQ(m_doc->ForEachTextWindow([&](CWindow2D& window, int32_t value) { visited.push_back({&window, value}); }, 7),
              2);
    const std::vector<std::pair<CWindow2D*, int32_t>> expected{{m_windows[0], 7}, {m_windows[1], 7}};
    EXPECT_EQ(visited, expected);
}

TEST_F(TimelineSetOperationsTest, EveryTextWindowTakesTheTabSpacing)
{
    m_doc->SelectNodes({m_nodes[2]});
    m_doc->SetGlobalTabSpacing(120);
    for (CWindow2D* window : m_windows)
        EXPECT_EQ(window->LegacyWindow().DisplayData().TabSpacing(), 120);
}

TEST_F(TimelineSetOperationsTest, EraseAllFrameBuffersEmptiesTheCurrentOutputFirstThenEveryOther)
{
    ThreeErasedChannels channels;
    ScopedService<IOutputChannelControl> service(&channels);
    m_doc->EraseAllFrameBuffers();
    using E = ThreeErasedChannels::Erased;
    const std::vector<E> all{{0, CTimelineDoc::kEraseEverything, 0}, {1, 28, 0}, {2, 28, 0}};
    EXPECT_EQ(channels.erased, all);
    channels.erased.clear();
    m_doc->EraseOutputAndReport(3, 1, -1);
    m_doc->EraseOutputAndReport(4, 0, 2);
    m_doc->EraseOutputAndReport(4, 0, 9);
    const std::vector<E> reported{{0, 3, 1}, {2, 4, 0}};
    EXPECT_EQ(channels.erased, reported);
    m_doc->ToggleAndReactivate();
    EXPECT_TRUE(m_doc->GetReactivateToggle());
    EXPECT_EQ(channels.selected, std::vector<int32_t>{0});
    EXPECT_FALSE(m_doc->IsBoardOptionSet(1));
    EXPECT_FALSE(m_doc->IsBoardModeSet(1));
}

} // namespace
} // namespace orvia::test
