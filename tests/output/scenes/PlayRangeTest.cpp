// The play of a frame range into an editing host's ring: the tags of the
// slots, and the abort when the host empties nothing.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/PlayRangeRing.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using orvia::CSceneManager;

class Ring : public orvia::IPlayRangeRing
{
public:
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

} // namespace
