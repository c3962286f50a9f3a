// The render loop's read-back in strips: every row of the frame is read,
// the last strip taking the rows the division leaves over, into the
// back-end's capture targets or else the caller's memory.

#include "output/playout/PlayoutTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::HRESULT;
using orvia::S_OK;
using orvia::test::kStandard1080i;
using orvia::test::NewPlayItem;
using orvia::test::TimedOutput;

TEST(RenderLoopTest, StripRowsCoverTheWholeHeight)
{
    const struct
    {
        int32_t height;
        int32_t strips;
        std::vector<int32_t> rows;
    } cases[] = {
        {1080, 1, {1080}},
        {1080, 4, {270, 270, 270, 270}},
        {1080, 7, {154, 154, 154, 154, 154, 154, 156}},
        {486, 4, {121, 121, 121, 123}},
        {5, 8, {0, 0, 0, 0, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strips);
        int32_t next = 0;
        for (int32_t i = 0; i < c.strips; ++i) {
            int32_t y = -1;
            int32_t rows = -1;
            CSceneManager::GetStripRows(c.height, c.strips, i, &y, &rows);
            EXPECT_EQ(y, next);
            EXPECT_EQ(rows, c.rows[static_cast<size_t>(i)]);
            next = y + rows;
        }
        EXPECT_EQ(next, c.height);
    }
}

// A back-end that reads back in strips of its own and notes each read.
class StripOutput : public TimedOutput
{
public:
    explicit StripOutput(int32_t strips, bool ownTargets)
        : TimedOutput(kStandard1080i, {30000, 1001}, 1), m_strips(strips), m_ownTargets(ownTargets)
    {
    }
    int32_t GetReadbackStrips() const override { return m_strips; }
    HRESULT GetCaptureTarget(int32_t strip, uint8_t** address) override
    {
        if (!m_ownTargets) {
            return TimedOutput::GetCaptureTarget(strip, address);
        }
        *address = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(0x1000 * (strip + 1)));
        return S_OK;
    }
    HRESULT FinishCaptureStrip(int32_t strip) override
    {
        finished.push_back(strip);
        return S_OK;
    }
    void ReadOutputRows(int32_t y, int32_t rows, int32_t width, uint32_t, uint8_t* address) override
    {
        reads.push_back({y, rows, width, reinterpret_cast<uintptr_t>(address)});
    }
    struct Read
    {
        int32_t y;
        int32_t rows;
        int32_t width;
        uintptr_t address;
    };
    std::vector<Read> reads;
    std::vector<int32_t> finished;

private:
    int32_t m_strips;
    bool m_ownTargets;
};

TEST(RenderLoopTest, ReadBackGoesToTheBackEndsTargetsAndReachesTheLastRow)
{
    StripOutput fb(7, true);
    std::vector<CPlayItem*> items;
    ASSERT_TRUE(fb.GetOutputSceneManager()->RenderFrame(1920, 1080, nullptr, 0x80E1, 0, nullptr, &items) == false);
    ASSERT_EQ(fb.reads.size(), 7u);
    EXPECT_EQ(fb.reads.back().y + fb.reads.back().rows, 1080);
    EXPECT_EQ(fb.reads.back().rows, 156);
    EXPECT_EQ(fb.reads.back().address, 0x7000u);
    EXPECT_EQ(fb.finished, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(RenderLoopTest, WithoutTargetsTheStripsGoIntoTheDestination)
{
    StripOutput fb(3, false);
    std::vector<uint8_t> destination(static_cast<size_t>(100) * 10 * 4);
    std::vector<CPlayItem*> items;
    bool finished = false;
    fb.GetOutputSceneManager()->RenderFrame(100, 10, destination.data(), 0x80E1, 0, &finished, &items);
    ASSERT_EQ(fb.reads.size(), 3u);
    const auto base = reinterpret_cast<uintptr_t>(destination.data());
    EXPECT_EQ(fb.reads[0].address, base);
    EXPECT_EQ(fb.reads[1].address, base + 3 * 100 * 4);
    EXPECT_EQ(fb.reads[2].address, base + 6 * 100 * 4);
    EXPECT_EQ(fb.reads[2].rows, 4);
    EXPECT_TRUE(fb.finished.empty());
    // An empty play map has finished.
    EXPECT_TRUE(finished);
    // Without a destination nothing is read.
    fb.reads.clear();
    fb.GetOutputSceneManager()->RenderFrame(100, 10, nullptr, 0x80E1, 0, &finished, &items);
    EXPECT_TRUE(fb.reads.empty());
}

TEST(RenderLoopTest, ZeroSizeRendersNothingAndHasFinished)
{
    StripOutput fb(2, true);
    CPlayItem* item = NewPlayItem();
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
    std::vector<CPlayItem*> items{item};
    bool finished = false;
    EXPECT_FALSE(fb.GetOutputSceneManager()->RenderFrame(0, 1080, nullptr, 0x80E1, 0, &finished, &items));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(fb.reads.empty());
    EXPECT_TRUE(fb.Fields().empty());
    // Without an item list nothing at all happens.
    finished = false;
    EXPECT_FALSE(fb.GetOutputSceneManager()->RenderFrame(1920, 1080, nullptr, 0x80E1, 0, &finished, nullptr));
    EXPECT_FALSE(finished);
}

TEST(RenderLoopTest, ACloneRendersButNeverAdvancesEffects)
{
    orvia::test::CountingEffect effect(15);
    TimedOutput parent(kStandard1080i, {30000, 1001}, 100);
    TimedOutput clone(kStandard1080i, {30000, 1001}, 100);
    clone.SetCloneParent(&parent);
    clone.effectOut = &effect;
    CPlayItem* item = NewPlayItem();
    ASSERT_GE(clone.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
    item->SetPlayState(0x400, true);
    std::vector<CPlayItem*> items{item};
    for (int i = 0; i < 3; ++i) {
        clone.GetOutputSceneManager()->RenderFrame(16, 16, nullptr, 0x80E1, 0, nullptr, &items);
    }
    EXPECT_EQ(effect.renders.load(), 6);
    EXPECT_EQ(item->GetEffectFrame(), 0);
    EXPECT_EQ(item->GetOutputFrame(), 0);
}

// Whether an item without a cut effect has finished is not only its own
// length: a still message has once its frame is on air, one whose
// transition still has frames to play has not.
TEST(RenderLoopTest, AStillMessageHasFinishedAndATransitionWithFramesLeftHasNot)
{
    orvia::test::ListTransformEventsScope events;
    enum class Content { Still, Animated, TransitionRunning, TransitionEnded };
    const struct
    {
        Content content;
        int32_t length; // the back-end's length of every message
        bool finished;
    } cases[] = {
        {Content::Still, 100, true},
        {Content::Animated, 100, false},
        {Content::Animated, 1, true},
        {Content::TransitionRunning, 1, false},
        {Content::TransitionEnded, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.content));
        TimedOutput fb(kStandard1080i, {30000, 1001}, c.length);
        CPlayItem* item = c.content == Content::Still ? NewPlayItem() : orvia::test::NewAnimatedPlayItem();
        CSceneGraph* scene = item->GetScene();
        if (c.content == Content::TransitionRunning || c.content == Content::TransitionEnded) {
            // Leaving by its "Update Out", which lasts ten frames.
            CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("out"), scene);
            ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
            const QString out = QStringLiteral("Update Out");
            ASSERT_TRUE(node->AddTransformation(out, true, nullptr, 0));
            node->FindTransformation(out)->Resize(9.0f, false, true);
            events.Last()->AddNode(out, node);
            scene->SetActiveTransformName(out);
            node->FindTransformation(out)->SetCurrentFrame(c.content == Content::TransitionEnded ? 9 : 3);
        }
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
        std::vector<CPlayItem*> items{item};
        bool finished = !c.finished;
        const bool more = fb.GetOutputSceneManager()->RenderFrame(64, 32, nullptr, 0x80E1, 0, &finished, &items);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(more, !c.finished);
    }
}

} // namespace
