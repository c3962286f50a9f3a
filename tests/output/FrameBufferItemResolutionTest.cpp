// The resolution record of a frame buffer's current message: set by the
// message's objects, given to a new or newly shown message from the
// buffer's picture, read back for the canvas's message on any thread but
// for the output's message on the output's play thread; without a record
// the main frame's canvas, else the default record. And a scene manager put
// in place of one of the buffer's own.

#include "core/preferences/Preferences.h"
#include "gl/CS.h"
#include "gl/DualGL.h"
#include "gl/PBufferContext.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferContexts.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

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
        CS picture;
        GetCS(&picture);
        {
            std::lock_guard lock(m_lock);
            m_onAir = seen;
            m_pictureOnAir = picture;
        }
        CFrameBuffer::RenderItem(item, frame, field, firstPass);
        return true;
    }
    std::optional<CS> OnAir()
    {
        std::lock_guard lock(m_lock);
        return m_onAir;
    }
    std::optional<CS> PictureOnAir()
    {
        std::lock_guard lock(m_lock);
        return m_pictureOnAir;
    }

private:
    std::mutex m_lock;  // guards m_onAir and m_pictureOnAir
    std::optional<CS> m_onAir;
    std::optional<CS> m_pictureOnAir;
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

TEST(ItemResolution, AnObjectOfTheMessageSetsItsRecordAndTheLastOneIsKept)
{
    ResolutionOutput fb;
    CSceneGraph* scene = fb.AddScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = orvia::test::MakeNode(orvia::ptype::Group, QStringLiteral("Window"), scene);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    // As while the buffer draws the message: the scene is bound to it on this thread.
    scene->BindFrameBuffer(&fb);
    const CS square(1280, 720, 1, 1, 8, 4, 59.94f);
    EXPECT_TRUE(node->GetPrimitive()->SetItemResolution(square));
    CS shown;
    fb.GetResolution(&shown);
    EXPECT_TRUE(SameRecord(shown, square));
    EXPECT_TRUE(SameRecord(CPrimitive::GetLastItemResolution(), square));

    // An object of no output takes nothing, but its record is the last one set.
    CPrimitive loose;
    const CS other(720, 576, 16, 15, 0, 0, 25.0f);
    EXPECT_FALSE(loose.SetItemResolution(other));
    EXPECT_TRUE(SameRecord(CPrimitive::GetLastItemResolution(), other));
    fb.GetResolution(&shown);
    EXPECT_TRUE(SameRecord(shown, square));
    scene->BindFrameBuffer(nullptr);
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

namespace {

// The picture a buffer answers follows its current message: each message
// keeps the picture it was made with or given, the buffer's own record
// answers without one.
TEST(ItemPicture, TheCurrentMessagesPictureIsTheBuffersAndSetResolutionGivesItTheNewOne)
{
    ResolutionOutput fb;  // its own picture: 1280 x 720
    CS picture;
    fb.GetCS(&picture);
    ASSERT_EQ(picture.width, 1280);

    // A new message starts with the buffer's picture in both records.
    ASSERT_NE(fb.AddScene(), nullptr);
    CPlayItem* first = fb.GetCurrentItem();
    ASSERT_NE(first, nullptr);
    CS own;
    ASSERT_TRUE(first->GetItemStandard(&own));
    EXPECT_TRUE(SameRecord(own, picture));

    // A new picture goes into the current message and the buffer's record;
    // the width and height the buffer fixed stay (the context sizing sets them).
    EXPECT_EQ(fb.GetWidth(), 1280);
    const CS full(1920, 1080, 1, 1, 0, 0, 29.97f);
    ASSERT_TRUE(fb.SetResolution(full));
    ASSERT_TRUE(first->GetItemStandard(&own));
    EXPECT_TRUE(SameRecord(own, full));
    EXPECT_EQ(fb.GetWidth(), 1280);

    // Each message answers its own picture while it is current (saved
    // messages: a canvas add deletes the unsaved ones).
    first->SetFilePath("first.ovm");
    CPlayItem* second = orvia::test::NewPlayItem();
    second->SetFilePath("second.ovm");
    const CS pal(720, 576, 1067, 1000, 0, 0, 25.0f);
    second->SetItemStandard(pal);
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(second, 0x200, true), 0);
    ASSERT_EQ(fb.GetCurrentItem(), second);
    fb.GetCS(&picture);
    EXPECT_TRUE(SameRecord(picture, pal));
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(CFrameBuffer::GetVideoStandardSize(6, &width, &height, &fb)) << "the user standard";
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
    ASSERT_TRUE(fb.GetCanvasSceneManager()->SelectItem(first, false));
    fb.GetCS(&picture);
    EXPECT_TRUE(SameRecord(picture, full));

    // A message without a picture of its own: the buffer's record.
    CPlayItem* plain = orvia::test::NewPlayItem();
    plain->SetFilePath("plain.ovm");
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(plain, 0x200, true), 0);
    ASSERT_EQ(fb.GetCurrentItem(), plain);
    fb.GetCS(&picture);
    EXPECT_TRUE(SameRecord(picture, full));
    // SetResolution gives it one.
    const CS small(640, 480, 1, 1, 0, 0, 29.97f);
    ASSERT_TRUE(fb.SetResolution(small));
    ASSERT_TRUE(plain->GetItemStandard(&own));
    EXPECT_TRUE(SameRecord(own, small));

    // A current message on its way off the play map is left alone: the
    // buffer's record answers and a new picture does not reach it.
    ASSERT_TRUE(fb.GetCanvasSceneManager()->SelectItem(second, false));
    ASSERT_TRUE(fb.GetCanvasSceneManager()->RemoveCurrentItem(nullptr));
    ASSERT_EQ(fb.GetCanvasSceneManager()->GetCurrentItem(), second) << "it stays current";
    fb.GetCS(&picture);
    EXPECT_TRUE(SameRecord(picture, small));
    ASSERT_TRUE(fb.SetResolution(full));
    ASSERT_TRUE(second->GetItemStandard(&own));
    EXPECT_TRUE(SameRecord(own, pal));
    ASSERT_TRUE(fb.GetCanvasSceneManager()->ReleaseCurrentItem(second));
    delete second;
}

TEST(ItemPicture, TheOutputsPlayThreadAnswersThePictureOfTheMessageOnAir)
{
    ResolutionOutput fb;
    ASSERT_NE(fb.AddScene(), nullptr);  // the canvas message: the buffer's 1280 x 720
    CPlayItem* onAir = orvia::test::NewPlayItem();
    const CS air(1920, 1080, 1, 1, 0, 0, 29.97f);
    onAir->SetItemStandard(air);
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(onAir, 0x6000, false), 0);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    ASSERT_TRUE(fb.PictureOnAir().has_value());
    EXPECT_TRUE(SameRecord(*fb.PictureOnAir(), air));
    CS here;
    fb.GetCS(&here);
    EXPECT_EQ(here.width, 1280) << "off the play thread: the canvas's message";
}

// A buffer with render contexts of its own, as a back-end has them.
class ContextBuffer : public orvia::test::RecordingFrameBuffer
{
public:
    ContextBuffer() { SetResolution(CS(1280, 720, 1, 1, 0, 0, 59.94f)); }
    ~ContextBuffer() override { m_contexts.ReleaseCurrent(); }
    CPBufferContext* GetRenderContext(bool create) override
    {
        CS own;
        GetCS(&own);
        return m_contexts.GetRenderContext(create, 3, own);
    }
    CPBufferContext* GetCaptureContext(int32_t width, int32_t height) override
    {
        return m_contexts.GetCaptureContext(width, height, IsRunning());
    }
    bool IsOwnContextCurrent() const override { return m_contexts.IsOwnContextCurrent(); }
    orvia::CFrameBufferContexts m_contexts{0};
};

TEST(ItemPicture, TheRenderContextSizesTheBufferAndTheMessage)
{
    ContextBuffer fb;
    EXPECT_EQ(fb.SetItemSizeFromContext(nullptr, nullptr), nullptr) << "no message";
    ASSERT_NE(fb.AddScene(), nullptr);
    CPlayItem* item = fb.GetCurrentItem();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();

    // The primary context, made for the output's standard.
    CPBufferContext* primary = fb.SetItemSizeFromContext(nullptr, nullptr);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(fb.GetWidth(), 1280);
    EXPECT_EQ(fb.GetHeight(), 720);
    CS own;
    ASSERT_TRUE(item->GetItemStandard(&own));
    EXPECT_EQ(own.width, 1280);
    EXPECT_FLOAT_EQ(own.frameRate, 59.94f) << "only the size changes";
    EXPECT_FALSE(fb.IsOwnContextCurrent());

    // A context of a size: the buffer and the message take it, and the
    // context made current for it is released again.
    const int32_t size[2] = {640, 360};
    ASSERT_NE(fb.SetItemSizeFromContext(size, item), nullptr);
    EXPECT_EQ(fb.GetWidth(), 640);
    EXPECT_EQ(fb.GetHeight(), 360);
    ASSERT_TRUE(item->GetItemStandard(&own));
    EXPECT_EQ(own.width, 640);
    EXPECT_EQ(own.height, 360);
    EXPECT_FALSE(fb.IsOwnContextCurrent());
    // One current before stays current.
    ASSERT_NE(fb.GetCaptureContext(320, 200), nullptr);
    ASSERT_TRUE(fb.IsOwnContextCurrent());
    ASSERT_NE(fb.SetItemSizeFromContext(size, item), nullptr);
    EXPECT_TRUE(fb.IsOwnContextCurrent());
}

TEST(ItemPicture, WithoutAContextNothingChanges)
{
    orvia::test::RecordingFrameBuffer fb;  // the base: no contexts
    fb.SetResolution(CS(1280, 720, 1, 1, 0, 0, 59.94f));
    ASSERT_NE(fb.AddScene(), nullptr);
    fb.SetPictureSize(800, 600);
    const int32_t size[2] = {640, 360};
    EXPECT_EQ(fb.SetItemSizeFromContext(size, nullptr), nullptr);
    EXPECT_EQ(fb.SetItemSizeFromContext(nullptr, nullptr), nullptr);
    EXPECT_EQ(fb.GetWidth(), 800);
    CS own;
    ASSERT_TRUE(fb.GetCurrentItem()->GetItemStandard(&own));
    EXPECT_EQ(own.width, 1280);
}

} // namespace
