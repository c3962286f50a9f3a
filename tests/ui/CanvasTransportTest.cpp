// The canvas frame's transport bar as the operator uses it in the main
// window: Play on a crawl message plays it in the canvas with the frame
// counter running and the crawl moving, recorded as a preview play; Ctrl
// plays the output only; Stop ends a play where it stands; the key steps
// do nothing at the ends; marks; a frame sent to the view; the steps of
// the bar.

#include "ui/MainFrameWnd.h"

#include "EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/InputState.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/FrameCounterDisplay.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/PluginEvents.h"
#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"
#include "text/window/Window2D.h"
#include "ui/ChildFrame.h"
#include "ui/TransportBar.h"
#include "ui/controls/TimeCode.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QMoveEvent>

#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

const CS kTransportCanvas(720, 486, 9, 10, 0, 0, 29.97f);
// How long a wait for a playback's frames may take on a loaded machine.
constexpr uint32_t kTransportWaitMs = 60000;

class TransportMacros : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// The cue frame a buffer's output play starts from, read when the play's
// start gate opens (the event plug-ins hear): from its first frame on the
// play thread counts its own frames in the cue. The events go on to the
// listener installed before.
class CueAtStartGate : public IPluginEvents
{
public:
    explicit CueAtStartGate(const CFrameBuffer& buffer) : m_buffer(buffer), m_next(Service<IPluginEvents>()) {}
    void FireEventEx(int32_t event, const Variant& value) override
    {
        if (event == kPlayStartGate && value.Int64() == m_buffer.GetNumber())
            cue.store(m_buffer.GetCueFrame());
        if (m_next)
            m_next->FireEventEx(event, value);
    }
    void FireEvent(int32_t id) override
    {
        if (m_next)
            m_next->FireEvent(id);
    }
    // -1 until a play of the buffer opens its gate.
    std::atomic<int32_t> cue{-1};

private:
    const CFrameBuffer& m_buffer;
    IPluginEvents* m_next;
};

class TransportKeys : public IInputState
{
public:
    bool ControlDown() const override { return control; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool control = false;
};

// Notes the frames the outputs' clocks post, and hands them on to the bar.
class NotedFrames : public ITransportBar
{
public:
    explicit NotedFrames(ITransportBar* bar) : m_bar(bar) {}
    void PostFrame(int32_t frame) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_frames.push_back(frame);
        }
        m_bar->PostFrame(frame);
    }
    std::vector<int32_t> Frames() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }

private:
    ITransportBar* m_bar;
    mutable std::mutex m_lock;
    std::vector<int32_t> m_frames;
};

// A frame the view drew, as the reference images hold pictures.
Image TransportFrameImage(const QImage& frame)
{
    const QImage shot = frame.convertToFormat(QImage::Format_RGBA8888);
    Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

class CanvasTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_time.SetFramesPerSecond(29.97f);
        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        // The main frame answers the output's rate that the bar starts with.
        m_messageFrameService = std::make_unique<ScopedService<IMessageFrame>>(m_core.get());
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_editor = std::make_unique<EditorCanvas>(kTransportCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_view = new CMfcglView(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view);
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_window->AddCanvasView(m_view);
        m_view->resize(720, 486);
        m_window->OnIdleUpdate();
        m_bar = dynamic_cast<CTransportBar*>(m_window->GetChildFrame()->GetBar(ID_VIEW_TRANSPORT_BAR));
        ASSERT_NE(m_bar, nullptr);
        m_scene = m_editor->Document().GetCurrentScene();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        if (m_view) {
            StopAndWait();
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_window.reset();
        m_documentService.reset();
        m_editor.reset();
        m_messageFrameService.reset();
        m_coreService.reset();
        m_core.reset();
    }

    // Stop, and the buffer's output play ends on its thread: the thread
    // still works on the scene after its play flag drops (clock timers,
    // templates, the transport), so the wait lasts until it has finished.
    void StopAndWait()
    {
        m_view->OnStop();
        CFrameBuffer* buffer = m_editor->CanvasBuffer();
        EXPECT_TRUE(WaitPumping([buffer] { return !buffer->IsPlaying() && !buffer->IsOutputThreadBusy(); }, kTransportWaitMs));
    }
    bool PressTool(uint32_t command)
    {
        m_window->OnIdleUpdate();
        for (QAction* action : m_window->GetToolBar(ID_VIEW_TOOLS_BAR)->actions()) {
            if (action->data().toUInt() == command && action->isEnabled()) {
                action->trigger();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    bool PressTransport(uint32_t command)
    {
        QAction* button = m_bar->Button(command);
        if (!button || !button->isEnabled())
            return false;
        button->trigger();
        return true;
    }
    // A crawl of text on the canvas message.
    CWindow2D* AddCrawl()
    {
        if (!PressTool(ID_INSERT_CRAWL))
            return nullptr;
        CNode* node = m_scene->FindNodeW(QStringLiteral("2D Crawl 1"), nullptr);
        auto* crawl = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
        if (crawl)
            crawl->UpdatePlainText(-1, CWindow2D::kUpdateReplace, QStringLiteral("ORVIA CRAWLS ACROSS THE SCREEN"));
        return crawl;
    }
    QImage FrameAt(int32_t frame)
    {
        m_view->GoToFrame(frame);
        m_view->DrawNow();
        return m_view->GetLastFrame();
    }

    CCurrentTime m_time;
    ScopedService<CCurrentTime> m_timeService{&m_time};
    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<ScopedService<IMessageFrame>> m_messageFrameService;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    CMfcglView* m_view = nullptr; // the window's
    CTransportBar* m_bar = nullptr;
    CSceneGraph* m_scene = nullptr;
};

TEST_F(CanvasTransport, PlayRunsTheCrawlInTheCanvasWithTheCounterAndStopEndsIt)
{
    ASSERT_NE(AddCrawl(), nullptr);
    const QImage first = FrameAt(0);
    const QImage later = FrameAt(30);
    ASSERT_EQ(first.size(), QSize(720, 486));
    ASSERT_EQ(later.size(), QSize(720, 486));
    EXPECT_NE(first, later) << "the crawl has moved by frame 30";
    ExpectImageMatchesReference(TransportFrameImage(first), "ui/crawl_frame_0", 24);
    ExpectImageMatchesReference(TransportFrameImage(later), "ui/crawl_frame_30", 24);
    m_view->GoToFrame(0);

    TransportMacros macros;
    ScopedService<IMacroRecorder> macroService(&macros);
    NotedFrames frames(m_bar);
    ScopedService<ITransportBar> frameService(&frames);
    ASSERT_TRUE(PressTransport(ID_PLAY_ANIMATION));
    EXPECT_TRUE(m_view->IsCanvasPlaybackRunning());
    EXPECT_TRUE(m_bar->Button(ID_PLAY_ANIMATION)->isChecked()) << "Play shows the play";
    EXPECT_FALSE(m_bar->Button(ID_NEXT_FRAME)->isEnabled()) << "the steps wait";
    ASSERT_TRUE(WaitPumping([&] { return m_bar->GetFrame() >= 3; }, kTransportWaitMs));
    const std::vector<int32_t> posted = frames.Frames();
    ASSERT_GE(posted.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(posted.begin(), posted.begin() + 4), (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_FALSE(macros.lines.empty());
    EXPECT_EQ(macros.lines[0], QStringLiteral("ActiveCanvas.Scene.Play PlayPreview, PlayWait\r\n"));

    // Stop ends the play where it stands.
    ASSERT_TRUE(PressTransport(ID_STOP_ANIMATION));
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning());
    QApplication::processEvents();
    EXPECT_GE(m_view->GetCurrentFrame(), 3);
    EXPECT_LT(m_view->GetCurrentFrame(), m_editor->CanvasBuffer()->GetEndFrame());
    ASSERT_TRUE(WaitPumping([&] { return !m_bar->Button(ID_PLAY_ANIMATION)->isChecked(); }, kTransportWaitMs));
    EXPECT_TRUE(m_bar->Button(ID_NEXT_FRAME)->isEnabled());
}

TEST_F(CanvasTransport, CtrlPlaysTheOutputAloneAndRecordsIt)
{
    ASSERT_NE(AddCrawl(), nullptr);
    TransportMacros macros;
    ScopedService<IMacroRecorder> macroService(&macros);
    TransportKeys keys;
    ScopedService<IInputState> keyService(&keys);
    keys.control = true;
    ASSERT_TRUE(PressTransport(ID_PLAY_ANIMATION));
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning()) << "nothing plays in the canvas";
    EXPECT_EQ(m_view->GetOutputPlayCount(), 1);
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("ActiveCanvas.Scene.Play PlayOutput, PlayWait\r\n"));
    StopAndWait();
    // A play asked to go to the output counts as Ctrl held once.
    keys.control = false;
    m_view->SetForcedOutputPlay(true);
    m_view->OnCommand(ID_PLAY);
    EXPECT_EQ(m_view->GetOutputPlayCount(), 2);
    EXPECT_EQ(macros.lines.back(), QStringLiteral("ActiveCanvas.Scene.Play PlayOutput, PlayWait\r\n"));
    StopAndWait();
    // Ctrl+Alt+PgUp plays the output alone without Ctrl being held.
    m_view->OnCommand(ID_PLAY_FORCED);
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning());
    EXPECT_EQ(m_view->GetOutputPlayCount(), 3);
    StopAndWait();
}

// "Play From Current Frame" plays the output from where the canvas stands
// and is recorded by its name; a plain Play after it starts at the start.
TEST_F(CanvasTransport, PlayFromTheCurrentFramePlaysTheOutputFromThereAndPlayFromTheStart)
{
    ASSERT_NE(AddCrawl(), nullptr);
    CFrameBuffer* buffer = m_editor->CanvasBuffer();
    TransportMacros macros;
    ScopedService<IMacroRecorder> macroService(&macros);
    auto start = std::make_unique<CueAtStartGate>(*buffer);
    auto startService = std::make_unique<ScopedService<IPluginEvents>>(start.get());
    m_view->GoToFrame(40);
    m_view->OnCommand(ID_PLAY_FROM_CURRENT_FRAME);
    EXPECT_FALSE(m_view->IsCanvasPlaybackRunning()) << "the output plays, not the canvas";
    EXPECT_EQ(m_view->GetOutputPlayCount(), 1);
    ASSERT_TRUE(WaitPumping([&] { return start->cue.load() >= 0; }, kTransportWaitMs));
    EXPECT_EQ(start->cue.load(), 40);
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("ActiveCanvas.Selection.Execute(\"Play From Current Frame\")\r\n"));
    StopAndWait();
    // A buffer still running refuses the next play.
    ASSERT_TRUE(WaitPumping([buffer] { return !buffer->IsRunning(); }, kTransportWaitMs));

    // Ctrl+Play starts the output at the start even with the flag left set.
    TransportKeys keys;
    ScopedService<IInputState> keyService(&keys);
    keys.control = true;
    m_view->GoToFrame(40);
    buffer->SetStartFromCue(true);
    startService.reset();
    start = std::make_unique<CueAtStartGate>(*buffer);
    startService = std::make_unique<ScopedService<IPluginEvents>>(start.get());
    ASSERT_TRUE(PressTransport(ID_PLAY_ANIMATION));
    EXPECT_EQ(m_view->GetOutputPlayCount(), 2);
    ASSERT_TRUE(WaitPumping([&] { return start->cue.load() >= 0; }, kTransportWaitMs));
    EXPECT_EQ(start->cue.load(), 0);
    StopAndWait();
}

TEST_F(CanvasTransport, KeyStepsStopAtTheEndsAndMarksOutsideTheListAreRefused)
{
    ASSERT_NE(AddCrawl(), nullptr);
    CFrameBuffer* buffer = m_editor->CanvasBuffer();
    m_view->OnCommand(ID_GO_TO_END);
    const int32_t end = buffer->GetEndFrame();
    ASSERT_GT(end, 0);
    EXPECT_EQ(m_view->GetCurrentFrame(), end);
    m_view->OnCommand(ID_NEXT_KEY_FRAME);
    EXPECT_EQ(m_view->GetCurrentFrame(), end) << "no key after the end";
    m_view->OnCommand(ID_PREV_KEY_FRAME);
    EXPECT_LT(m_view->GetCurrentFrame(), end) << "back to the crawl's key";
    m_view->GoToFrame(0);
    m_view->OnCommand(ID_PREV_KEY_FRAME);
    EXPECT_EQ(m_view->GetCurrentFrame(), 0) << "nothing before frame 0";
    m_view->OnCommand(ID_NEXT_KEY_FRAME);
    EXPECT_GT(m_view->GetCurrentFrame(), 0);

    m_view->GoToFrame(7);
    for (int32_t refused : {-2, -5, -7}) {
        EXPECT_FALSE(m_view->GoToMark(refused)) << refused;
        EXPECT_EQ(m_view->GetCurrentFrame(), 7) << refused;
    }
    EXPECT_TRUE(m_view->GoToMark(-1));
}

TEST_F(CanvasTransport, AFrameSentToTheViewMovesItsBuffer)
{
    intptr_t answer = 0;
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_SET_CURRENT_FRAME, 0, 42, nullptr, 5000, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(m_editor->CanvasBuffer()->GetCurrentFrame(), 42);
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_FRAMEBUFFER_VIEW_UPDATE, 0, 0, nullptr, 5000,
                            &answer));
    EXPECT_EQ(answer, 0);
}

TEST_F(CanvasTransport, TheBarsStepsMoveTheCanvasAndItsCounter)
{
    ASSERT_TRUE(m_time.SetAnimationLength(nullptr, 10, false, nullptr));
    ASSERT_TRUE(PressTransport(ID_FAST_REVERSE));
    EXPECT_EQ(m_time.GetCurrentFrame(), 0) << "a second back from 10 at 29.97 stops at 0";
    EXPECT_EQ(m_bar->GetFrame(), 0);
    ASSERT_TRUE(PressTransport(ID_FAST_FORWARD));
    EXPECT_EQ(m_time.GetCurrentFrame(), 30);
    EXPECT_EQ(m_bar->GetFrame(), 30);
    ASSERT_TRUE(PressTransport(ID_GO_TO_BEGINNING));
    EXPECT_EQ(m_time.GetCurrentFrame(), 0);
    EXPECT_EQ(m_bar->TimeCode()->property("controlId").toUInt(), CTransportBar::kTimeCodeControlId);
    EXPECT_FLOAT_EQ(m_bar->GetFrameRate(), 29.97f);
}

TEST_F(CanvasTransport, GoToEndMovesTheCanvasAndTheCounterToTheScenesEndFromEveryRoute)
{
    ASSERT_NE(AddCrawl(), nullptr);
    const int32_t end = m_scene->GetMaxEndFrame();
    ASSERT_GT(end, 0);
    TransportMacros macros;
    ScopedService<IMacroRecorder> macroService(&macros);
    struct Route
    {
        const char* what;
        std::function<void()> go;
    };
    const Route routes[] = {
        {"the bar's button", [&] { ASSERT_TRUE(PressTransport(ID_GO_TO_END)); }},
        {"the view's command", [&] { m_view->OnCommand(ID_GO_TO_END); }},
        {"the main window's menu", [&] { ASSERT_TRUE(m_window->OnCommand(ID_GO_TO_END)); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        m_view->GoToFrame(0);
        ASSERT_EQ(m_bar->GetFrame(), 0) << "the counter follows the canvas's time";
        macros.lines.clear();
        route.go();
        QApplication::processEvents();
        EXPECT_EQ(m_time.GetCurrentFrame(), end);
        EXPECT_EQ(m_view->GetCurrentFrame(), end);
        EXPECT_EQ(m_bar->GetFrame(), end);
        ASSERT_EQ(macros.lines.size(), 1u) << "one recorded line whichever way it came";
    }
}

// A click that moves the bar redraws the canvas once; a move alone (the
// frame laid out again) does not.
TEST_F(CanvasTransport, MovingTheBarByAClickRedrawsTheCanvasOnce)
{
    // The bar's frame is not shown: the move comes as the event a shown
    // bar gets.
    const auto moveBar = [this] {
        QMoveEvent moved(m_bar->pos() + QPoint(0, 1), m_bar->pos());
        QApplication::sendEvent(m_bar, &moved);
    };
    int32_t before = m_view->GetInvalidateCount();
    moveBar();
    EXPECT_EQ(m_view->GetInvalidateCount(), before) << "no click, no redraw";
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(2, 2), m_bar->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_bar, &click);
    }
    before = m_view->GetInvalidateCount();
    moveBar();
    EXPECT_EQ(m_view->GetInvalidateCount(), before + 1);
    moveBar();
    EXPECT_EQ(m_view->GetInvalidateCount(), before + 1) << "the click is used up";
}

TEST_F(CanvasTransport, TheCounterTakesEachFrameRateTheMainFrameAnnounces)
{
    for (float rate : {25.0f, 59.94f, 29.97f}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(SendMessage(m_core->Receiver(), msg::UWM_ANNOUNCE_FRAME_RATE, 0, 0, MakePayload<float>(rate),
                                5000, nullptr));
        EXPECT_FLOAT_EQ(m_bar->GetFrameRate(), rate);
    }
    // A bar follows the time while it lives.
    const size_t views = m_time.ViewCount();
    {
        CTransportBar other(nullptr, nullptr);
        EXPECT_EQ(m_time.ViewCount(), views + 1);
        m_time.SetAnimationLength(nullptr, 17, false, nullptr);
        EXPECT_EQ(other.GetFrame(), 17);
        other.GoToEnd();
        EXPECT_EQ(m_time.GetCurrentFrame(), 0) << "a bar without a canvas goes to frame 0";
    }
    EXPECT_EQ(m_time.ViewCount(), views);
}

} // namespace
} // namespace orvia::test
