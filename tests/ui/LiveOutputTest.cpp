// The canvas view's LIVE mode ("Edit scene on output"): a message read onto
// the virtual output FB1, LIVE switched on through the view's command, and
// every edit of a text window's text drawn on the canvas shows on the
// output's picture too; switched off, the output shows what it holds again.
// The main frame shows each frame put on the output in the buffer's output
// view, at once on the user-interface thread and through WM_USER+587 from
// any other.

#include "EditorTestSupport.h"

#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FrameBufferStatusView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The canvas of the output's own raster (the virtual output's 1920 x 1080).
const CS kLiveCanvas(1920, 1080, 1, 1, 0, 0, 25.0f);

// Near-white pixels (the text's colour) of a picture of 4 bytes a pixel.
int LiveTextPixels(const std::vector<uint8_t>& pixels)
{
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        count += (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200) ? 1 : 0;
    return count;
}

class NotedStatusView : public orvia::IFrameBufferStatusView
{
public:
    bool SetStatus(orvia::CFrameBuffer& buffer, int32_t kind) override
    {
        changes.emplace_back(buffer.GetNumber(), kind);
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> changes;
};

class NotedLiveMacros : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class LiveOutput : public ::testing::Test
{
protected:
    // The canvas the message is made on and the editor edits.
    virtual CS Canvas() const { return kLiveCanvas; }

    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        ASSERT_TRUE(orvia::test::WriteTextMessage(m_dir.path() + "/00000077.orv", Canvas(),
                                                  QStringLiteral("LIVE")));
        m_store = std::make_unique<CRegistryStore>(m_dir.file("settings.reg"));
        m_frame = std::make_unique<orvia::CMainFrame>(m_store.get());
        m_frameService = std::make_unique<orvia::ScopedService<orvia::CMainFrame>>(m_frame.get());
        m_editor = std::make_unique<orvia::test::EditorCanvas>(Canvas());
        m_editor->Outputs().Unbind();
        auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(m_editor->Document().GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        const int32_t board = 0;
        int32_t index = 0;
        m_output = dynamic_cast<orvia::CFrameBufferVirtual*>(
            manager->AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index));
        ASSERT_NE(m_output, nullptr);
        manager->SetCurrentFrameBuffer(m_output->GetNumber());
        m_view = std::make_unique<CMfcglView>(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view.get());
        m_view->AttachFrameBuffer(m_output);
        m_view->SetWorkArea(QSize(1280, 1024));
        m_view->ApplyBackgroundSettings();
        m_view->resize(960, 540);
        ASSERT_TRUE(m_view->EnsureContextCurrent());
        ASSERT_TRUE(m_editor->Document().OpenMessage(QString::fromStdString(m_dir.path() + "/00000077.orv")));
        CSceneGraph* scene = m_editor->Document().GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        for (CNode* node = scene->GetNextNode(nullptr); node && !m_text; node = scene->GetNextNode(node))
            m_text = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        ASSERT_NE(m_text, nullptr);
    }
    void TearDown() override
    {
        // A message taken to the output plays on its own thread, and its
        // windows draw through the canvas view: the outputs end their plays
        // before the view goes.
        if (m_editor) {
            if (auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(m_editor->Document().GetFrameBufferMgr()))
                manager->ShutdownAllOutputs();
            m_editor->Outputs().Unbind();
        }
        if (m_view)
            m_view->DetachDocument();
        m_view.reset();
        m_editor.reset();
        m_frameService.reset();
        m_frame.reset();
    }

    // A paint of the canvas view (the program's draw of the canvas).
    void Paint() { (void)m_view->grab(); }
    int OutputTextPixels() const { return LiveTextPixels(m_output->GetWindowPixels()); }

    orvia::test::TempDir m_dir;
    std::unique_ptr<CRegistryStore> m_store;
    std::unique_ptr<orvia::CMainFrame> m_frame;
    std::unique_ptr<orvia::ScopedService<orvia::CMainFrame>> m_frameService;
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    orvia::CFrameBufferVirtual* m_output = nullptr;
    std::unique_ptr<CMfcglView> m_view;
    CWindow2D* m_text = nullptr;
};

constexpr uint32_t kRenderSceneToOutput = 1544;

TEST_F(LiveOutput, EditsOfATextWindowShowOnTheOutputWhileLiveIsOn)
{
    NotedStatusView status;
    orvia::ScopedService<orvia::IFrameBufferStatusView> statusService(&status);
    ASSERT_TRUE(m_output->SupportsRenderToOutput()) << "the virtual output takes rendered stills";
    Paint();
    EXPECT_EQ(OutputTextPixels(), 0) << "LIVE off: the canvas is not on the output";
    EXPECT_EQ(m_view->GetLiveOutputCount(), 0);

    // Switched on, the output shows the canvas message at once ...
    m_view->OnCommand(kRenderSceneToOutput);
    ASSERT_TRUE(m_view->IsLiveRendering());
    const int shown = OutputTextPixels();
    EXPECT_GT(shown, 100) << "the window's text on the output";

    // ... and every draw of an edit puts the edited text there.
    ASSERT_GE(m_text->UpdatePlainText(-1, CWindow2D::kUpdateReplace, QStringLiteral("LIVE ON AIR TONIGHT")), 0);
    Paint();
    EXPECT_EQ(m_view->GetLiveOutputCount(), 1);
    const int edited = OutputTextPixels();
    EXPECT_GT(edited, shown + 100) << "more text after the edit";
    ASSERT_FALSE(status.changes.empty()) << "the output view hears of the frame";
    EXPECT_EQ(status.changes.back(), std::make_pair(m_output->GetNumber(), orvia::CMainFrame::kFBViewOutput));

    // Switched off, the output shows what it holds itself (nothing here);
    // a draw leaves it so.
    m_view->OnCommand(kRenderSceneToOutput);
    EXPECT_FALSE(m_view->IsLiveRendering());
    EXPECT_EQ(OutputTextPixels(), 0);
    ASSERT_GE(m_text->UpdatePlainText(-1, CWindow2D::kUpdateReplace, QStringLiteral("LIVE")), 0);
    Paint();
    EXPECT_EQ(OutputTextPixels(), 0);
    EXPECT_EQ(m_view->GetLiveOutputCount(), 1);
}

// A scene arriving in a view that is not shown (the views resume after
// many edits) goes to the output at once while LIVE is on: the view paints
// nothing that would put it there.
TEST_F(LiveOutput, AScenesArrivalInAHiddenViewGoesToTheOutputWhileLiveIsOn)
{
    ASSERT_FALSE(m_view->isVisible());
    m_editor->Document().SuspendUpdates(true, true);
    m_editor->Document().SuspendUpdates(false, true);
    EXPECT_EQ(m_view->GetLiveOutputCount(), 0) << "LIVE off";
    m_view->OnCommand(kRenderSceneToOutput);
    ASSERT_TRUE(m_view->IsLiveRendering());
    const int32_t before = m_view->GetLiveOutputCount();
    ASSERT_GE(m_text->UpdatePlainText(-1, CWindow2D::kUpdateReplace, QStringLiteral("LIVE AFTER THE EDITS")), 0);
    m_editor->Document().SuspendUpdates(true, true);
    m_editor->Document().SuspendUpdates(false, true);
    EXPECT_EQ(m_view->GetLiveOutputCount(), before + 1);
    EXPECT_GT(OutputTextPixels(), 100) << "the edited text on the output";
}

// The LIVE step holds back while the view or the output plays, while LIVE
// is off, and on an output that takes no rendered
// stills; the toggle is recorded in a macro being recorded.
TEST_F(LiveOutput, TheLiveStepHoldsBackWhereTheOutputMustNotChange)
{
    NotedLiveMacros macros;
    orvia::ScopedService<orvia::IMacroRecorder> macroService(&macros);
    m_view->OnCommand(kRenderSceneToOutput);
    ASSERT_TRUE(m_view->IsLiveRendering());
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("ActiveCanvas.Selection.Toggle \"Zarn Render\", true\r\n"));
    EXPECT_TRUE(m_view->UpdateLiveOutput()) << "the step runs";

    m_view->SetPlayState(true);
    EXPECT_FALSE(m_view->UpdateLiveOutput()) << "the view plays";
    m_view->SetPlayState(false);
    m_output->SetPlaying(true);
    EXPECT_FALSE(m_view->UpdateLiveOutput()) << "the output plays";
    m_output->SetPlaying(false);
    EXPECT_EQ(m_view->GetLiveOutputCount(), 1);

    m_view->OnCommand(kRenderSceneToOutput);
    EXPECT_EQ(macros.lines.back(), QStringLiteral("ActiveCanvas.Selection.Toggle \"Zarn Render\", false\r\n"));
    EXPECT_FALSE(m_view->UpdateLiveOutput()) << "LIVE is off";
}

// "Transfer scene to output" takes the canvas message to air and shows the
// output's change in the buffer's output view.
TEST_F(LiveOutput, TheTransferCommandShowsTheOutputsChangeInItsView)
{
    NotedStatusView status;
    orvia::ScopedService<orvia::IFrameBufferStatusView> statusService(&status);
    m_view->OnCommand(1543);
    ASSERT_FALSE(status.changes.empty());
    EXPECT_EQ(status.changes.back(), std::make_pair(m_output->GetNumber(), orvia::CMainFrame::kFBViewOutput));
    m_output->Stop(true);
}

// The program's first canvas (720 x 486, pixels 0.9 wide) on the 1920 x
// 1080 output: the output shows the text where the canvas view shows it on
// that output, inside the centred canvas.
class LiveOutputOnAWiderOutput : public LiveOutput
{
protected:
    CS Canvas() const override { return CS(720, 486, 9, 10, 0, 0, 29.97f); }
};

// The box of the near-white pixels of a picture, top row first.
QRect LiveTextBox(const std::vector<uint8_t>& pixels, int width, int height, bool bottomUp)
{
    QRect box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            if (pixels[at] > 200 && pixels[at + 1] > 200 && pixels[at + 2] > 200)
                box |= QRect(x, bottomUp ? height - 1 - y : y, 1, 1);
        }
    }
    return box;
}

TEST_F(LiveOutputOnAWiderOutput, TheOutputShowsTheTextWhereTheCanvasShowsIt)
{
    // Switched on before the view ever painted, the output shows the text.
    m_view->OnCommand(kRenderSceneToOutput);
    ASSERT_TRUE(m_view->IsLiveRendering());
    EXPECT_FALSE(LiveTextBox(m_output->GetWindowPixels(), 1920, 1080, true).isEmpty());
    Paint();
    const QImage canvas = m_view->GetLastFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(canvas.size(), QSize(1920, 1080));
    std::vector<uint8_t> shown(static_cast<size_t>(canvas.sizeInBytes()));
    std::copy(canvas.constBits(), canvas.constBits() + canvas.sizeInBytes(), shown.begin());
    const QRect onCanvas = LiveTextBox(shown, 1920, 1080, false);
    const QRect onOutput = LiveTextBox(m_output->GetWindowPixels(), 1920, 1080, true);
    ASSERT_FALSE(onOutput.isEmpty()) << "the text on the output";
    EXPECT_GE(onOutput.left(), 240);
    EXPECT_LE(onOutput.right(), 1680);
    EXPECT_NEAR(onOutput.left(), onCanvas.left(), 3);
    EXPECT_NEAR(onOutput.top(), onCanvas.top(), 3);
    EXPECT_NEAR(onOutput.width(), onCanvas.width(), 3);
    EXPECT_NEAR(onOutput.height(), onCanvas.height(), 3);
}

// "&Virtual Output" (34009): the output window is shown when hidden and
// hidden when shown, checked while it is visible; while automation keeps
// the output hidden the command is disabled.
TEST_F(LiveOutput, TheVirtualOutputCommandShowsAndHidesTheOutputWindow)
{
    constexpr uint32_t kVirtualOutput = 34009;
    const auto state = [this] {
        orvia::cmd::CommandState update;
        EXPECT_TRUE(m_view->OnUpdateCommand(kVirtualOutput, update));
        return update;
    };
    const bool shownAtFirst = m_output->IsOutputWindowVisible();
    EXPECT_TRUE(state().enabled);
    EXPECT_EQ(state().checked, shownAtFirst);
    for (const bool shown : {!shownAtFirst, shownAtFirst}) {
        SCOPED_TRACE(shown);
        m_view->OnCommand(kVirtualOutput);
        EXPECT_EQ(m_output->IsOutputWindowVisible(), shown);
        EXPECT_EQ(state().checked, shown);
        EXPECT_FALSE(m_output->IsHidden()) << "the command leaves automation's hidden bit alone";
    }
    m_output->SetHidden(true);
    EXPECT_FALSE(state().enabled);
    m_output->SetHidden(false);
    EXPECT_TRUE(state().enabled);
}

TEST(LiveOutputKinds, OnlyOutputsThatTakeRenderedStillsAreRenderedTo)
{
    struct KindCase
    {
        int32_t kind;
        bool outputMode;
        bool rendered;
    };
    const KindCase cases[] = {{1, false, false}, {2, true, false}, {8, true, true},   {16, true, true},
                              {32, true, true},  {64, true, true}, {128, true, true}, {256, true, true},
                              {4, false, false}, {512, false, false}};
    class KindBuffer : public orvia::CFrameBuffer
    {
    public:
        explicit KindBuffer(int32_t kind) : orvia::CFrameBuffer(nullptr), m_kind(kind) {}
        int32_t GetOutputKind() const override { return m_kind; }

    private:
        int32_t m_kind;
    };
    for (const KindCase& c : cases) {
        KindBuffer buffer(c.kind);
        EXPECT_EQ(buffer.HasOutputMode(), c.outputMode) << "kind " << c.kind;
        EXPECT_EQ(buffer.SupportsRenderToOutput(), c.rendered) << "kind " << c.kind;
        buffer.SetPictureSize(16, 16);
        EXPECT_FALSE(buffer.RenderToOutput()) << "the base back-end renders no still, kind " << c.kind;
    }
}

} // namespace
