// A frame buffer without a board plays on the simulated output: the
// manager's canvas buffer runs the output play of its message paced at its
// standard's exact rate and ends with the message's last frame.

#include "output/playout/PlayoutTestSupport.h"
#include "output/manager/FrameBufferMgr.h"

#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using orvia::CFrameBufferMgr;
using orvia::CSimulatedFrameBuffer;
using orvia::FrameRate;

class DefaultOutput : public orvia::test::SceneTest
{
protected:
    // The canvas message: `length` frames long (0: a static message).
    static void Message(orvia::CFrameBuffer& fb, int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        if (length > 0) {
            CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
            node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
            item->GetScene()->AddLink(node, nullptr, -1, false);
        }
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    }
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(DefaultOutput, APlayWithoutABoardRunsPacedAndFinishes)
{
    const struct
    {
        float nominal;
        FrameRate exact;
        int32_t length;
        int64_t frames;
    } cases[] = {
        {29.97f, {30000, 1001}, 12, 12},
        {25.0f, {25, 1}, 10, 10},
        {50.0f, {50, 1}, 20, 20},
        {59.94f, {60000, 1001}, 0, 1}, // a static message: one frame
    };
    for (const auto& c : cases) {
        CFrameBufferMgr manager;
        ASSERT_EQ(manager.AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        auto* fb = dynamic_cast<CSimulatedFrameBuffer*>(manager.FindFrameBuffer(0));
        ASSERT_NE(fb, nullptr);
        fb->SetResolution(CS(1920, 1080, 1.0, c.nominal));
        Message(*fb, c.length);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(fb->Play(false, -1));
        ASSERT_TRUE(fb->GetPlayingEvent().Wait(10000)) << c.nominal;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(fb->GetExactRate(), c.exact) << c.nominal;
        const CSimulatedFrameBuffer::Record record = fb->GetRecord();
        EXPECT_EQ(record.frames, c.frames) << c.nominal;
        EXPECT_EQ(record.firstFrame, 0);
        EXPECT_EQ(record.lastFrame, c.frames - 1);
        EXPECT_EQ(record.driftNanos, 0);
        // Paced: frame n is out at the deadline of frame n + 1 at the earliest.
        const auto paced = std::chrono::nanoseconds(c.frames * c.exact.denominator * 1000000000 / c.exact.numerator);
        EXPECT_GE(elapsed, paced) << c.nominal;
        EXPECT_EQ(fb->GetCurrentFrame(), c.frames);
        EXPECT_FALSE(fb->IsPlaying());
        EXPECT_FALSE(fb->IsRunning());
    }
}

} // namespace
