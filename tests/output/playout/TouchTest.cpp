// A touch on an output triggers every hot spot it hits on the output's
// messages, at the frame the touch was reported.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/TouchHotSpots.h"

#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBuffer;

TEST(TouchFrameTest, FramesAreClampedToTheTransformation)
{
    const struct
    {
        int32_t current, start, length, touch, goTo, frame;
    } cases[] = {
        {10, 0, 100, 50, 50, 10}, // reported at the go-to frame
        {10, 5, 100, 52, 50, 13}, // two frames later: two frames back
        {10, 0, 100, 0, 5000, 99}, // far before the go-to frame: the last frame
        {10, 0, 100, 5000, 0, 0},  // far after it: frame 0
        {3, 0, 0, 0, 0, 0},        // no length
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFrameBuffer::TouchFrame(c.current, c.start, c.length, c.touch, c.goTo), c.frame);
    }
}

// Hot spots: every node with a "Default" transformation has two, hit when
// the point lies left of x = 100 (the first) and always (the second).
class FakeHotSpots : public orvia::ITouchHotSpots
{
public:
    int32_t CountHotSpots(const CNode&, const CTransformation&) const override { return 2; }
    bool IsHit(const CNode&, const CTransformation&, int32_t index, const std::vector<QPointF>& points, int32_t frame,
               const QString&) const override
    {
        frames.push_back(frame);
        return index == 1 || points.front().x() < 100.0;
    }
    void Trigger(CNode& node, CTransformation&, int32_t index) override
    {
        triggered.emplace_back(node.GetNodeName(), index);
    }
    mutable std::vector<int32_t> frames;
    std::vector<std::pair<QString, int32_t>> triggered;
};

class TouchTest : public orvia::test::SceneTest
{
protected:
    orvia::CPlayItem* ItemWithNode(const char* name)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, QString::fromLatin1(name), item->GetScene());
        CTransformation* t = node->FindTransformation(QStringLiteral("Default"));
        t->Resize(50.0f, false, true);
        item->GetScene()->AddLink(node, nullptr, -1, false);
        return item;
    }
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(TouchTest, OnlyTheOutputsMessagesAreTouchedAndEveryHitCounts)
{
    FakeHotSpots hotSpots;
    orvia::ScopedService<orvia::ITouchHotSpots> service(&hotSpots);
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    fb.GetOutputSceneManager()->AddScene(ItemWithNode("onair"), 0x2, true);
    fb.GetCanvasSceneManager()->AddScene(ItemWithNode("canvas"), 0x200, true);
    fb.DoTouch(10.0f, 10.0f, 0, QStringLiteral("tap"));
    EXPECT_EQ(hotSpots.triggered, (std::vector<std::pair<QString, int32_t>>{{QStringLiteral("onair"), 0},
                                                                            {QStringLiteral("onair"), 1}}));
    hotSpots.triggered.clear();
    fb.DoTouch(std::vector<QPointF>{QPointF(500, 10), QPointF(510, 10)}, 0, QStringLiteral("swipe"));
    EXPECT_EQ(hotSpots.triggered, (std::vector<std::pair<QString, int32_t>>{{QStringLiteral("onair"), 1}}));
}

TEST(TouchWithoutHotSpotsTest, NothingHappens)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    fb.DoTouch(10.0f, 10.0f, 0, QStringLiteral("tap"));
    SUCCEED();
}

} // namespace
