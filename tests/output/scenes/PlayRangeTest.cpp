// The play of a frame range into an editing host's ring: the tags of the
// slots, and the abort when the host empties nothing.

#include "output/playout/PlayoutTestSupport.h"
#include "scene/ports/PlayRangeRing.h"
#include "media/playrange/PlayRangePixelRing.h"
#include "platform/services/ServiceSlot.h"

#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;

class Ring : public orvia::IPlayRangeRing
{
public:
    bool Create(int32_t, int32_t, int32_t, uint32_t, int32_t) override { return true; }
    uint8_t* GetEmpty(uint32_t) override { return full ? nullptr : slot.data(); }
    orvia::HRESULT PutFull(uint8_t*, uint32_t tag, uint32_t) override
    {
        if (busyOnce) {
            busyOnce = false;
            return static_cast<orvia::HRESULT>(0x80004004u);
        }
        tags.push_back(tag);
        return orvia::S_OK;
    }
    std::vector<uint8_t> slot = std::vector<uint8_t>(16);
    std::vector<uint32_t> tags;
    bool full = false;
    bool busyOnce = true;
};

TEST(PlayRangeTest, EveryFieldOfTheRangeIsTagged)
{
    const struct
    {
        int32_t fieldWord;
        std::vector<uint32_t> tags;
    } cases[] = {
        {0, {0x0003, 0x0004, 0x0005}},
        {2, {0x20003, 0x10003, 0x20004, 0x10004, 0x20005, 0x10005}},
        {1, {0x10003, 0x20003, 0x10004, 0x20004, 0x10005, 0x20005}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldWord);
        orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 100);
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(orvia::test::NewPlayItem(), 0x200, true), 0);
        fb.SetTransportMode(c.fieldWord);
        Ring ring;
        EXPECT_EQ(fb.GetOutputSceneManager()->PlayRange(ring, 3, 6), static_cast<int32_t>(c.tags.size()));
        EXPECT_EQ(ring.tags, c.tags);
        EXPECT_EQ(fb.GetCurrentFrame(), 5);
    }
    EXPECT_EQ(CSceneManager::PlayRangeTag(2, 0x12345), 0x22345u);
}

TEST(PlayRangeTest, ARingThatIsNeverEmptiedAbortsTheRange)
{
    orvia::test::LogCapture log;
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 100);
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(orvia::test::NewPlayItem(), 0x200, true), 0);
    Ring ring;
    ring.full = true;
    // The program waits 10 s; the test 50 ms.
    EXPECT_EQ(fb.GetOutputSceneManager()->PlayRange(ring, 0, 10, 50), 0);
    EXPECT_TRUE(fb.IsCancelRequested());
    EXPECT_EQ(log.Count("OSG", "ABORTING PlayRange (frame 0); GetEmpty timed out"), 1u);
    EXPECT_EQ(log.Count("OSG", "PlayRange exiting"), 1u);
}

// The ring a play item makes through the factory the program installs (the
// media's pixel ring, fifteen slots of the output's frame in mode 33): the
// range fills it with its tags and the editing host takes the frames in the
// same order and gives the slots back.
TEST(PlayRangeTest, TheMediaRingTakesTheRangesFramesInOrder)
{
    orvia::CPlayRangeRingMaker maker;
    orvia::InstallService<orvia::IPlayRangeRingFactory>(&maker);
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 100);
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(orvia::test::NewPlayItem(), 0x200, true), 0);
    fb.SetTransportMode(2);
    orvia::IPlayRangeRingFactory* factory = orvia::Service<orvia::IPlayRangeRingFactory>();
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<orvia::IPlayRangeRing> made = factory->Make();
    auto* ring = dynamic_cast<orvia::CPlayRangePixelRing*>(made.get());
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->Create(0, fb.GetHeight(), 4, 33, 15));
    ASSERT_TRUE(ring->Create(fb.GetWidth(), fb.GetHeight(), 4, 33, 15));
    EXPECT_EQ(ring->GetSlotCount(), 15);
    EXPECT_EQ(ring->GetSlotSize(), size_t(fb.GetWidth()) * size_t(fb.GetHeight()) * 4);
    EXPECT_EQ(fb.GetOutputSceneManager()->PlayRange(*ring, 3, 5), 4);
    std::vector<uint32_t> tags;
    uint32_t tag = 0;
    while (uint8_t* slot = ring->GetFull(0, &tag)) {
        tags.push_back(tag);
        EXPECT_EQ(ring->PutEmpty(slot), orvia::S_OK);
    }
    const std::vector<uint32_t> expected = {0x20003, 0x10003, 0x20004, 0x10004};
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(ring->PutEmpty(nullptr), orvia::E_INVALIDARG);
    orvia::InstallService<orvia::IPlayRangeRingFactory>(nullptr);
}

class PlayRangeMapTest : public orvia::test::SceneTest
{
protected:
    orvia::test::ListTransformEventsScope m_scope;
};

// Over the message's own range: from its capture position to the end of its
// playback segment map, each position at the map's source frame; a delay's
// hold frames are drawn whole (field word 0) in both fields. The item's
// play-range state and the buffer's range play are marked while it runs.
TEST_F(PlayRangeMapTest, TheRangeFollowsTheSegmentMapAndDrawsHoldFramesWhole)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 100);
    CPlayItem* item = orvia::test::NewPlayItem();
    CSceneGraph* scene = item->GetScene();
    auto* node = new CNode(new orvia::test::TestPrimitive(orvia::ptype::Events), scene, true);
    node->SetName(QStringLiteral("Events"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    node->FindTransformation(QStringLiteral("Default"))->Resize(5.0f, false, true);
    m_scope.Last()->AddNode(QStringLiteral("Default"), node);
    // A delay of 3 frames at frame 2: positions 2 to 4 hold frame 2, which
    // position 5 shows once more as a plain frame.
    ASSERT_TRUE(node->SetPause(2, 2, 2, 3));
    scene->CalculateAnimLength();
    ASSERT_EQ(scene->GetCaptureLength(), 9);
    scene->StartCapture(1);
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    fb.SetTransportMode(2);

    class MarkNotingRing : public Ring
    {
    public:
        explicit MarkNotingRing(orvia::CFrameBuffer& fb, CPlayItem& item) : m_fb(fb), m_item(item) {}
        uint8_t* GetEmpty(uint32_t timeout) override
        {
            markedWhilePlaying = m_fb.IsRangePlay() && m_item.GetRingBufferState() != 0;
            return Ring::GetEmpty(timeout);
        }
        bool markedWhilePlaying = false;

    private:
        orvia::CFrameBuffer& m_fb;
        CPlayItem& m_item;
    } ring(fb, *item);
    ring.busyOnce = false;
    EXPECT_EQ(fb.GetOutputSceneManager()->PlayRange(ring), 16);
    const std::vector<uint32_t> expected = {0x20001, 0x10001, 0x00002, 0x00002, 0x00002, 0x00002, 0x00002, 0x00002,
                                            0x20002, 0x10002, 0x20003, 0x10003, 0x20004, 0x10004, 0x20005, 0x10005};
    EXPECT_EQ(ring.tags, expected);
    EXPECT_TRUE(ring.markedWhilePlaying);
    EXPECT_FALSE(fb.IsRangePlay());
    EXPECT_EQ(item->GetRingBufferState(), 0);
    EXPECT_EQ(fb.GetCurrentFrame(), 5);
}

} // namespace
