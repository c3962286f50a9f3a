// The scene proxy's frame capture over a frame buffer whose capture ring
// the test fills itself: the whole frame's byte count, the rows of each
// field, the frame delivered into the shared frames instead, the give-up of
// GetCapture on the injected clock, CaptureOptions, EndCapture, and the
// StartCapture requests that start nothing.

#include "automation/sceneproxy/SceneProxy.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PlayRangeRing.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

constexpr uint32_t kCaptureTestWaitMs = 10;

class SceneProxyCapture : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        m_item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        ASSERT_GE(m_buffer.GetCanvasSceneManager()->AddScene(m_item, 0x200, true), 0);
        m_item->GetScene()->SetDefaultFrameBuffer(&m_buffer);
        m_proxy = new CSceneProxy(*m_item->GetScene(), static_cast<CDispatchObject*>(nullptr));
    }

    void TearDown() override
    {
        m_buffer.SetPlaying(false);
        m_proxy->Release();
        SceneTest::TearDown();
    }

    // A prepared capture whose next frame holds, in every byte of row r,
    // the value r (a 4-byte pixel of r, r, r, r).
    IPlayRangeRing* PutRowNumberedFrame(int32_t width, int32_t height)
    {
        if (!m_buffer.PrepareCapture(width, height, *m_item))
            return nullptr;
        IPlayRangeRing* ring = m_buffer.GetCaptureRing(m_item);
        uint8_t* slot = ring ? ring->GetEmpty(kCaptureTestWaitMs) : nullptr;
        if (!slot)
            return nullptr;
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int32_t row = 0; row < height; ++row)
            std::memset(slot + static_cast<size_t>(row) * rowBytes, row, rowBytes);
        return ring->PutFull(slot, 0, kCaptureTestWaitMs) == S_OK ? ring : nullptr;
    }

    // The first byte of each destination row of a capture answer.
    static std::vector<int> RowValues(const Variant& bytes, int32_t width, int32_t height)
    {
        std::vector<int> rows;
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int32_t row = 0; row < height; ++row)
            rows.push_back(static_cast<int>(bytes.Array().at(static_cast<size_t>(row) * rowBytes).Int64()));
        return rows;
    }

    CFrameBuffer m_buffer{nullptr};
    CPlayItem* m_item = nullptr; // the canvas manager's
    CSceneProxy* m_proxy = nullptr;
};

TEST_F(SceneProxyCapture, AWholeFrameOf720x486IsItsBytes)
{
    ASSERT_NE(PutRowNumberedFrame(720, 486), nullptr);
    const Variant frame = m_proxy->GetCapture(0, 0, CSceneProxy::kCaptureWholeFrame);
    EXPECT_EQ(frame.Type(), VT_ARRAY | VT_I1);
    EXPECT_EQ(frame.Array().size(), 1399680u);
    EXPECT_EQ(frame.Array().at(720 * 4 * 485).Int64(), static_cast<int8_t>(485 & 0xFF)) << "the last row";
}

TEST_F(SceneProxyCapture, AFieldsRowsFillTheFirstHalfInOrder)
{
    const struct
    {
        int32_t field;
        int32_t flags;
        std::vector<int> rows; // the destination's rows, then zeros
    } cases[] = {
        {1, 0, {1, 3, 5, 7, 0, 0, 0, 0}},
        {2, 0, {0, 2, 4, 6, 0, 0, 0, 0}},
        {1, CSceneProxy::kCaptureSwapFields, {0, 2, 4, 6, 0, 0, 0, 0}},
        {1, CSceneProxy::kCaptureFieldTopness, {0, 2, 4, 6, 0, 0, 0, 0}},
        {2, CSceneProxy::kCaptureFieldTopness, {1, 3, 5, 7, 0, 0, 0, 0}},
        {0, CSceneProxy::kCaptureWholeFrame, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " flags " << c.flags);
        ASSERT_NE(PutRowNumberedFrame(3, 8), nullptr);
        const Variant frame = m_proxy->GetCapture(0, c.field, c.flags);
        ASSERT_EQ(frame.Array().size(), 3u * 8u * 4u) << "always the whole frame's size";
        EXPECT_EQ(RowValues(frame, 3, 8), c.rows);
    }
}

TEST_F(SceneProxyCapture, SharedFramesTakeTheFrameAndTheAnswerIsEmpty)
{
    ASSERT_NE(PutRowNumberedFrame(4, 6), nullptr);
    const Variant answer =
        m_proxy->GetCapture(7, 0, CSceneProxy::kCaptureWholeFrame | CSceneProxy::kCaptureToSharedFrames);
    EXPECT_EQ(answer.Type(), VT_EMPTY);
    CFrameBufferSharedMemory* shared = m_buffer.GetSharedMemory();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(shared->IsValid());
    EXPECT_TRUE(shared->GetDataName().startsWith(QStringLiteral("OrviaFB0FrameData")));
    ASSERT_GE(shared->GetFrameSize(), 4u * 6u * 4u);
    const uint8_t* pixels = shared->GetFrame(0);
    const size_t rowBytes = 4 * 4;
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(pixels[static_cast<size_t>(row) * rowBytes], row) << row;
    EXPECT_EQ(shared->GetPublishedCount(), 1u);
    // The slot went back: the ring takes the next frame.
    EXPECT_NE(PutRowNumberedFrame(4, 6), nullptr);
}

TEST_F(SceneProxyCapture, AWaitWithoutFramesGivesUpAfterTenSecondsOrWhenTheBufferStopsPlaying)
{
    orvia::test::LogCapture log;
    ASSERT_TRUE(m_buffer.PrepareCapture(8, 8, *m_item));
    // Playing: each try waits a frame period on the ring; the clock says
    // 4 s pass each time it is read, so the third try (12 s) gives up.
    m_buffer.SetPlaying(true);
    int64_t now = 0;
    int reads = 0;
    m_proxy->SetCaptureClock([&] {
        ++reads;
        return now += 4000;
    });
    EXPECT_EQ(m_proxy->GetCapture(5, 1, 0).Type(), VT_EMPTY);
    EXPECT_EQ(reads, 4) << "the start, then three tries";
    // Stopped: the first empty try gives up.
    m_buffer.SetPlaying(false);
    reads = 0;
    EXPECT_EQ(m_proxy->GetCapture(6, 0, 1).Type(), VT_EMPTY);
    EXPECT_EQ(reads, 1) << "the start only";
    EXPECT_EQ(log.Count("KOVA", "ABORTING GetCapture (f=5 fld=1) Playing=1"), 1u);
    EXPECT_EQ(log.Count("KOVA", "ABORTING GetCapture (f=6 fld=0) Playing=0"), 1u);
}

TEST_F(SceneProxyCapture, CaptureOptionsTakeBitZeroOfANumberOnly)
{
    EXPECT_EQ(m_proxy->GetCaptureOptions().Type(), VT_I4);
    EXPECT_EQ(m_proxy->GetCaptureOptions().Int64(), 0);
    m_proxy->SetCaptureOptions(Variant::FromString(QStringLiteral("abc")));
    EXPECT_EQ(m_proxy->GetCaptureOptions().Int64(), 0) << "no number: nothing changes";
    m_proxy->SetCaptureOptions(Variant::FromI4(3));
    EXPECT_EQ(m_proxy->GetCaptureOptions().Int64(), 1);
    EXPECT_TRUE(m_item->GetScene()->GetCaptureOptions());
    m_proxy->SetCaptureOptions(Variant::FromString(QStringLiteral("2")));
    EXPECT_EQ(m_proxy->GetCaptureOptions().Int64(), 0);
}

TEST_F(SceneProxyCapture, StartingNothingAnswersFalse)
{
    orvia::test::LogCapture log;
    // Sizes a capture does not take.
    for (const auto& size : {std::pair{0, 48}, std::pair{64, -1}, std::pair{8193, 48}, std::pair{64, 100000}})
        EXPECT_FALSE(m_proxy->StartCapture(size.first, size.second, 0, 0, 0)) << size.first << " x " << size.second;
    EXPECT_EQ(m_buffer.GetCaptureRing(m_item), nullptr);
    // A buffer without a context of its own: the play cannot make its target.
    EXPECT_FALSE(m_proxy->StartCapture(64, 48, 0, 0, 0));
    EXPECT_FALSE(m_buffer.IsPlaying()) << "the play has ended";
    EXPECT_EQ(log.Count("Main", "Scene not eligible for playback"), 1u);

    // A scene that plays on no output starts nothing either.
    CSceneGraph loose(false);
    CSceneProxy* looseProxy = new CSceneProxy(loose, static_cast<CDispatchObject*>(nullptr));
    EXPECT_FALSE(looseProxy->StartCapture(64, 48, 0, 0, 0));
    EXPECT_EQ(looseProxy->GetCapture(0, 0, 1).Type(), VT_EMPTY);
    looseProxy->Release();
}

TEST_F(SceneProxyCapture, EndCaptureAsksTheBufferAndAClosedSceneAnswersFalseWithItsLine)
{
    orvia::test::LogCapture log;
    EXPECT_TRUE(m_proxy->EndCapture()) << "the scene's frame buffer was asked";
    CSceneProxy* closed = nullptr;
    {
        auto scene = std::make_unique<CSceneGraph>(false);
        closed = new CSceneProxy(*scene, static_cast<CDispatchObject*>(nullptr));
    }
    EXPECT_FALSE(closed->EndCapture());
    EXPECT_FALSE(closed->StartCapture(64, 48, 0, 0, 0)) << "a closed scene starts nothing";
    EXPECT_EQ(closed->GetCapture(0, 0, 1).Type(), VT_EMPTY);
    EXPECT_EQ(closed->GetCaptureOptions().Int64(), 0);
    EXPECT_EQ(log.Count("KOVA", "has null scenegraph"), 1u);
    closed->Release();
}

} // namespace
