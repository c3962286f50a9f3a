// What a read tells others before the message arrives: the document's views
// hear that the canvas message leaves them (and, on a buffer with an output
// beside its canvas, that the message shown is let go), and the main frame's
// output flag is cleared with the control panel's copy and the current frame
// buffer's view drawn again.

#include "mainframe/MainFrameTestSupport.h"

#include "document/CanvasHints.h"
#include "document/ports/DocumentView.h"
#include "mainframe/OutputControlDefaults.h"
#include "mainframe/ports/ControlPanel.h"
#include "mainframe/ports/OutputControl.h"
#include "output/ports/OutputCanvasView.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

using ReadNoticesTest = MainFrameTest;

// A view of the canvas document that notes every hint and its object.
class HintNotingView : public IDocumentView
{
public:
    void OnUpdate(IDocumentView* sender, uint32_t hint, void* object) override
    {
        (void)sender;
        hints.emplace_back(hint, object);
    }
    std::vector<std::pair<uint32_t, void*>> hints;
};

// The canvas view a frame buffer draws into, noting the redraws asked of it.
class RedrawNotingCanvasView : public IOutputCanvasView
{
public:
    bool MakeCurrent(bool on) override
    {
        (void)on;
        return false;
    }
    void BeginFrame() override {}
    void PresentFrame(int32_t frame) override { (void)frame; }
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override
    {
        (void)message;
        (void)wParam;
        (void)lParam;
    }
    void Invalidate() override { ++invalidated; }
    bool InsertPageGrab(std::unique_ptr<CDib> picture) override
    {
        (void)picture;
        return false;
    }
    bool DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height) override
    {
        (void)scene;
        (void)width;
        (void)height;
        return false;
    }
    bool DrawCanvasOverlay(int32_t width, int32_t height) override
    {
        (void)width;
        (void)height;
        return false;
    }
    int invalidated = 0;
};

// The panel's copy of the output flag.
class ModeFlagPanel : public IControlPanel
{
public:
    bool GetReadingMark() const override { return false; }
    void SetReadingMark(bool on) override { (void)on; }
    bool RunSqueezebackEffect(int32_t number) override
    {
        (void)number;
        return false;
    }
    void CanvasPlayStarted() override {}
    void SetModeFlag(bool on) override { flags.push_back(on); }
    std::vector<bool> flags;
};

constexpr uint32_t kSceneLeavesTheView = hint::Pack(hint::kUpdatesSuspended, 1); // 0x10011

CSceneGraph* CanvasScene(CFrameBuffer& buffer)
{
    CPlayItem* item = buffer.GetCanvasSceneManager()->GetCurrentItem();
    return item ? item->GetScene() : nullptr;
}

// The manager of a canvas-only system: no buffer has an output beside its canvas.
class CanvasOnlyOutputs : public COutputControlDefaults
{
public:
    bool HasOverlay(CFrameBuffer&) override { return false; }
};

// A read on a buffer with an output beside its canvas and on one without:
// the views first let go of the message shown (17, 23) only where there is
// an output; then the scene read into leaves the views (0x10011) before the
// document reads the file into it.
TEST_F(ReadNoticesTest, AReadTellsTheViewsBeforeTheMessageArrives)
{
    struct Case
    {
        int32_t buffer;
        bool output;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.buffer);
        buffers->current = 1;
        SaveNumberedMessage(60 + c.buffer);
        buffers->current = c.buffer;
        if (!Fb(c.buffer).GetCanvasSceneManager()->GetCurrentItem())
            Fb(c.buffer).AddSceneToPlayMap(true, 0, true);
        CanvasOnlyOutputs canvasOnly;
        std::unique_ptr<ScopedService<IOutputControl>> outputs;
        if (!c.output)
            outputs = std::make_unique<ScopedService<IOutputControl>>(&canvasOnly);
        CSceneGraph* shown = CanvasScene(Fb(c.buffer));
        ASSERT_NE(shown, nullptr);
        HintNotingView view;
        document->AddView(&view);
        EXPECT_EQ(frame->OnReadMessageNumber(60 + c.buffer), 1);
        document->RemoveView(&view);
        CSceneGraph* read = CanvasScene(Fb(c.buffer));
        ASSERT_NE(read, nullptr);
        std::vector<std::pair<uint32_t, void*>> expected;
        if (c.output) {
            expected.emplace_back(hint::kUpdatesSuspended, shown);
            expected.emplace_back(hint::kSceneChanged, shown);
        }
        expected.emplace_back(kSceneLeavesTheView, read);
        ASSERT_GE(view.hints.size(), expected.size());
        view.hints.resize(expected.size());
        EXPECT_EQ(view.hints, expected);
    }
}

// An append keeps the message shown and reads into a new one: the views let
// go of the one shown, and the new scene is the one that leaves them.
TEST_F(ReadNoticesTest, AnAppendingReadAnnouncesTheNewScene)
{
    SaveNumberedMessage(70);
    CSceneGraph* shown = CanvasScene(Fb(1));
    frame->RequestAppendRead(true);
    HintNotingView view;
    document->AddView(&view);
    EXPECT_EQ(frame->OnReadMessageNumber(70), 1);
    document->RemoveView(&view);
    CSceneGraph* read = CanvasScene(Fb(1));
    ASSERT_NE(read, shown);
    ASSERT_GE(view.hints.size(), 3u);
    EXPECT_EQ(view.hints[0], std::make_pair(uint32_t{hint::kUpdatesSuspended}, static_cast<void*>(shown)));
    EXPECT_EQ(view.hints[2], std::make_pair(kSceneLeavesTheView, static_cast<void*>(read)));
}

// The output flag set by the panel's side is cleared by the next open, with
// the panel's copy, and the current frame buffer's view is drawn again; a
// refused open (a missing file) clears it as well.
TEST_F(ReadNoticesTest, AnOpenClearsTheOutputFlagAndRedrawsTheCurrentView)
{
    ModeFlagPanel panel;
    ScopedService<IControlPanel> panelService(&panel);
    RedrawNotingCanvasView canvasView;
    Fb(1).SetCanvasView(&canvasView);
    frame->InvalidateCurrentFB(true);
    EXPECT_TRUE(frame->GetOutputFlag());
    EXPECT_EQ(canvasView.invalidated, 1);
    SaveNumberedMessage(80);
    EXPECT_EQ(frame->OnReadMessageNumber(80), 1);
    EXPECT_FALSE(frame->GetOutputFlag());
    EXPECT_EQ(canvasView.invalidated, 2);
    frame->InvalidateCurrentFB(true);
    EXPECT_EQ(frame->OnReadMessageNumber(81), 0);
    EXPECT_FALSE(frame->GetOutputFlag());
    Fb(1).SetCanvasView(nullptr);
    EXPECT_EQ(panel.flags, (std::vector<bool>{true, false, true, false}));
    // Without a view on the buffer or a panel the flag is still kept.
    frame->InvalidateCurrentFB(true);
    EXPECT_TRUE(frame->GetOutputFlag());
}

} // namespace
} // namespace orvia::test
