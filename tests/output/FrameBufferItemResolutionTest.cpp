// The resolution record of a frame buffer's current message: set by the
// message's objects, given to a new or newly shown message from the
// buffer's picture, read back for the canvas's message on any thread but
// for the output's message on the output's play thread; without a record
// the main frame's canvas, else the default record. And a scene manager put
// in place of one of the buffer's own.

#include "core/preferences/Preferences.h"
#include "gl/CS.h"
#include "output/FrameBuffer.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using orvia::CSceneManager;

bool SameRecord(const CS& a, const CS& b)
{
    return a.width == b.width && a.height == b.height && a.aspectNumerator == b.aspectNumerator
        && a.aspectDenominator == b.aspectDenominator && a.originX == b.originX && a.originY == b.originY
        && a.frameRate == b.frameRate;
}

// A simulated output (fast) that notes, while it draws an item on air, the
// resolution it answers for the current message.
class ResolutionOutput : public orvia::CSimulatedFrameBuffer
{
public:
    ResolutionOutput() : CSimulatedFrameBuffer(nullptr, orvia::test::kStandard720p, {60000, 1001}, true) {}
    ~ResolutionOutput() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        CS seen;
        GetResolution(&seen);
        {
            std::lock_guard lock(m_lock);
            m_onAir = seen;
        }
        CFrameBuffer::RenderItem(item, frame, field, firstPass);
        return true;
    }
    std::optional<CS> OnAir()
    {
        std::lock_guard lock(m_lock);
        return m_onAir;
    }

private:
    std::mutex m_lock;  // guards m_onAir
    std::optional<CS> m_onAir;
};

TEST(ItemResolution, TheCurrentMessageKeepsItsRecordAndTheOutputsIsReadOnItsPlayThread)
{
    ResolutionOutput fb;
    CS none;
    fb.GetResolution(&none);
    EXPECT_TRUE(SameRecord(none, CS())) << "no message, no main frame: the default record";
    EXPECT_FALSE(fb.SetCurrentItemResolution(CS(720, 486, 10, 11, 0, 0, 29.97f))) << "no current message";

    // A new message is shown at the buffer's picture.
    ASSERT_NE(fb.AddScene(), nullptr);
    CS picture;
    fb.GetCS(&picture);
    CS shown;
    fb.GetResolution(&shown);
    EXPECT_TRUE(SameRecord(shown, picture));
    EXPECT_EQ(shown.width, 1280);

    // Its objects set another record (square pixels); the buffer's picture stays.
    const CS square(1280, 720, 1, 1, 0, 0, 59.94f);
    ASSERT_TRUE(fb.SetCurrentItemResolution(square));
    fb.GetResolution(&shown);
    EXPECT_TRUE(SameRecord(shown, square));
    CS after;
    fb.GetCS(&after);
    EXPECT_TRUE(SameRecord(after, picture));

    // A message on air with a record of its own: its play thread reads that
    // one, every other thread the canvas's.
    CPlayItem* onAir = orvia::test::NewPlayItem();
    const CS air(1920, 1080, 1, 1, 0, 0, 29.97f);
    onAir->SetItemResolution(air);
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(onAir, 0x6000, false), 0);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    ASSERT_TRUE(fb.OnAir().has_value());
    EXPECT_TRUE(SameRecord(*fb.OnAir(), air));
    fb.GetResolution(&shown);
    EXPECT_TRUE(SameRecord(shown, square)) << "the canvas's message here";

    // An item given: its own record.
    CS given;
    fb.GetResolution(&given, onAir);
    EXPECT_TRUE(SameRecord(given, air));
}

TEST(ItemResolution, WithoutARecordTheMainFramesCanvasAnswers)
{
    orvia::CPreferences preferences;
    preferences.SetResolution(1024, 576);
    preferences.SetPixelAspect(1.0);
    preferences.SetFrameRate(25.0f);
    const orvia::ScopedService<orvia::CPreferences> installed(&preferences);
    orvia::test::RecordingFrameBuffer fb;  // no picture of its own
    CS canvas;
    fb.GetResolution(&canvas);
    EXPECT_EQ(canvas.width, 1024);
    EXPECT_EQ(canvas.height, 576);
    EXPECT_FLOAT_EQ(canvas.frameRate, 25.0f);
    // A message without a record (never shown) answers the same.
    CPlayItem* item = orvia::test::NewPlayItem();
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    CS unset;
    fb.GetResolution(&unset, item);
    EXPECT_TRUE(SameRecord(unset, canvas));
    // The buffer's picture falls back to the canvas too, and a message shown
    // takes it.
    CS picture;
    fb.GetCS(&picture);
    EXPECT_TRUE(SameRecord(picture, canvas));
    ASSERT_TRUE(fb.ShowCurrentItem(true));
    CS recorded;
    EXPECT_TRUE(item->GetItemResolution(&recorded));
    EXPECT_TRUE(SameRecord(recorded, canvas));
}

TEST(ReplaceSceneManager, AManagerOfTheBufferTakesTheRightPlace)
{
    orvia::test::RecordingFrameBuffer fb;
    orvia::test::RecordingFrameBuffer other;
    CSceneManager* ownOutput = fb.GetOutputSceneManager();
    CSceneManager* ownCanvas = fb.GetCanvasSceneManager();

    // Refused: none, another buffer's, the other kind.
    std::unique_ptr<CSceneManager> none;
    EXPECT_FALSE(fb.ReplaceSceneManager(none, true, false));
    auto foreign = std::make_unique<CSceneManager>(&other, true);
    EXPECT_FALSE(fb.ReplaceSceneManager(foreign, true, false));
    EXPECT_NE(foreign, nullptr) << "a refused manager stays with the caller";
    auto canvasKind = std::make_unique<CSceneManager>(&fb, false);
    EXPECT_FALSE(fb.ReplaceSceneManager(canvasKind, true, false));
    EXPECT_EQ(fb.GetOutputSceneManager(), ownOutput);

    // Installed as the output scene manager; the old one handed back.
    auto output = std::make_unique<CSceneManager>(&fb, true);
    CSceneManager* installed = output.get();
    ASSERT_TRUE(fb.ReplaceSceneManager(output, true, false));
    EXPECT_EQ(fb.GetOutputSceneManager(), installed);
    EXPECT_EQ(output.get(), ownOutput);

    // Installed as the canvas scene manager, the old one deleted; a take
    // goes from the new canvas manager to the new output manager.
    CSceneManager* canvas = canvasKind.get();
    ASSERT_TRUE(fb.ReplaceSceneManager(canvasKind, false, true));
    EXPECT_EQ(canvasKind, nullptr);
    EXPECT_EQ(fb.GetCanvasSceneManager(), canvas);
    EXPECT_NE(fb.GetCanvasSceneManager(), ownCanvas);
    CPlayItem* item = orvia::test::NewPlayItem();
    ASSERT_GE(canvas->AddScene(item, 0x200, true), 0);
    EXPECT_EQ(fb.GetScene(), item->GetScene());
}

TEST(ReplaceSceneManager, RefusedWhileThePlayRuns)
{
    orvia::test::RecordingFrameBuffer fb;
    fb.SetPlayPending(true);
    auto output = std::make_unique<CSceneManager>(&fb, true);
    EXPECT_FALSE(fb.ReplaceSceneManager(output, true, true));
    EXPECT_NE(output, nullptr);
    fb.SetPlayPending(false);
    EXPECT_TRUE(fb.ReplaceSceneManager(output, true, true));
    EXPECT_EQ(output, nullptr);
}

} // namespace
