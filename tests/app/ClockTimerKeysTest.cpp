// The clocks' and timers' keys on air: a key press of the program's windows
// goes through the main frame to the clock/timer control, which runs the
// actions bound to it (the global bindings first, then each clock's own) on
// the clocks of the canvas and of the messages on air; a press that ran an
// action goes no further.

#include "app/ClockTimerKeyFilter.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/clocks/ClockTimerAction.h"
#include "objects2d/clocks/MapProperties.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/ports/TextWindowHost.h"
#include "ui/ClockTimerControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace orvia::test {
namespace {

using A = CClockTimerAction;
constexpr uint16_t kF5 = 0x3F;
constexpr uint16_t kF6 = 0x40;

class SilentFrameEvents : public IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// FB0 the canvas, FB1 a virtual output.
class ClockChannels : public IFrameBufferManager
{
public:
    ClockChannels()
    {
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
        auto output = std::make_unique<CFrameBufferVirtual>(this, 0);
        output->SetNumber(static_cast<int32_t>(getpid() % 1000000) + 300);
        output->SetFrameRate(120.0);
        onAir = output.get();
        buffers.push_back(std::move(output));
    }
    ~ClockChannels() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t n) const override { return n == 0 ? buffers[0]->GetScene() : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
    CFrameBufferVirtual* onAir = nullptr;
};

class PressedWidget : public QWidget
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

class ClockTimerKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        m_target = std::make_unique<PressedWidget>();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
        auto channels = std::make_unique<ClockChannels>();
        m_channels = channels.get();
        m_doc = std::make_unique<CTimelineDoc>(std::move(channels));
        m_docService = std::make_unique<ScopedService<CTimelineDoc>>(m_doc.get());
        m_frame = std::make_unique<CMainFrame>(m_store.get());
        // The output's text view: the timer's text is laid out for it.
        m_host.AddOutput(*m_channels->onAir, m_textView);
        m_filter = std::make_unique<CClockTimerKeyFilter>(*m_frame);
        QApplication::instance()->installEventFilter(m_filter.get());
    }
    void TearDown() override
    {
        if (m_filter)
            QApplication::instance()->removeEventFilter(m_filter.get());
        if (m_channels) {
            m_channels->onAir->StopPlayThreads();
            m_host.RemoveOutput(*m_channels->onAir);
        }
        m_filter.reset();
        m_target.reset();
        m_frame.reset();
        m_docService.reset();
        m_doc.reset();
    }

    // A timer counting up, shown at 00 on the output's air for ten seconds
    // of output.
    CClockTimer* TimerOnAir()
    {
        auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(m_channels->onAir);
        auto* timer = new CClockTimer(CWindow2D::kTimerUp);
        EXPECT_EQ(timer->SetFormat("ss"), 0);
        // Shown at its start value, waiting to be started.
        timer->Reset();
        timer->Show(true);
        auto* node = new CNode(timer, &scene, true);
        node->AddRef();
        node->SetName(QStringLiteral("Timer 1"));
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetEndFrame(1199, false, false));
        node->Release();
        CSceneManager& onAir = *m_channels->onAir->GetOutputSceneManager();
        EXPECT_GE(onAir.AddScene(item, 0x6000, false), 0);
        EXPECT_TRUE(onAir.StartOutput());
        // The output's play thread takes the message into its play map.
        EXPECT_TRUE(WaitPumping(
            [&] {
                std::vector<CPlayItem*> items;
                onAir.GetPlayMapItems(items);
                return !items.empty();
            },
            10000, 10));
        return timer;
    }

    // What the timer showed in the frame drawn last (read under the scene's
    // lock, which the output's drawing holds).
    static QString Shown(CClockTimer& timer)
    {
        CSceneGraph* scene = timer.GetSceneGraph();
        SceneLock::Guard guard(scene->GetSceneLock());
        return guard ? timer.GetLastText() : QString();
    }

    // A press on a window of the program; true when the window saw it.
    bool Press(int key, quint32 native, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const int before = m_target->presses;
        QKeyEvent event(QEvent::KeyPress, key, modifiers, native, 0, 0);
        QApplication::sendEvent(m_target.get(), &event);
        return m_target->presses > before;
    }

    TempDir m_settings;
    std::unique_ptr<CRegistryStore> m_store = std::make_unique<CRegistryStore>(m_settings.file("settings.reg"));
    SilentFrameEvents m_events;
    ScopedService<IOutputPluginEvents> m_eventService{&m_events};
    COutputTextWindowHost m_host;
    ScopedService<ITextWindowHost> m_hostService{&m_host};
    CFrameBufferTextView m_textView{CS(720, 486, 9, 10, 0, 0, 29.97f), 720, 486, CViewAngle(0, 0, 720, 486), true};
    CClockTimerControl m_control;
    ScopedService<IClockTimerDialog> m_controlService{&m_control};
    ClockChannels* m_channels = nullptr;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_docService;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CClockTimerKeyFilter> m_filter;
    std::unique_ptr<PressedWidget> m_target;
};

TEST_F(ClockTimerKeys, ATimerWhoseStartIsBoundToF5CountsOnAirAfterF5)
{
    CClockTimer* timer = TimerOnAir();
    ASSERT_NE(timer, nullptr);
    timer->GetAction(A::kStart)->SetKey(kF5, false, false, false);
    // Not started: its seconds stand still while the output plays.
    ASSERT_TRUE(WaitPumping([&] { return !Shown(*timer).isEmpty(); }, 5000, 10)) << "the timer shows on air";
    const QString before = Shown(*timer);
    WaitPumping([] { return false; }, 300, 10);
    EXPECT_EQ(Shown(*timer), before);
    EXPECT_FALSE(timer->IsRunning());
    // F6 is bound to nothing: the window gets it.
    EXPECT_TRUE(Press(Qt::Key_F6, kF6 + 8));
    EXPECT_FALSE(timer->IsRunning());
    // F5 (by its key code, as the window system gives it) starts the timer
    // and goes no further.
    EXPECT_FALSE(Press(Qt::Key_F5, kF5 + 8));
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(m_filter->GetTakenCount(), 1);
    // On air its seconds count.
    EXPECT_TRUE(WaitPumping([&] { return Shown(*timer) != before; }, 5000, 10))
        << "the timer counts on air; it shows " << Shown(*timer).toStdString();
}

TEST_F(ClockTimerKeys, TheGlobalBindingsRunOnAllTimersBeforeEachClocksOwn)
{
    CClockTimer* timer = TimerOnAir();
    ASSERT_NE(timer, nullptr);
    // A key bound globally and on the timer runs both: Start for all timers,
    // then the timer's own Toggle Start stops it again.
    m_control.GetGlobalAction(A::kStart)->SetKey(kF5, true, false, false);
    timer->GetAction(A::kToggleStart)->SetKey(kF5, true, false, false);
    EXPECT_FALSE(Press(Qt::Key_F5, kF5 + 8, Qt::ControlModifier));
    EXPECT_FALSE(timer->IsRunning()) << "started by the global binding, stopped by its own";
    // The global binding alone: "All Timers" start with one time stamp.
    timer->GetAction(A::kToggleStart)->Clear();
    EXPECT_FALSE(Press(Qt::Key_F5, kF5 + 8, Qt::ControlModifier));
    EXPECT_TRUE(timer->IsRunning());
    // The modifiers must match; Ctrl alone never runs anything.
    m_control.GetGlobalAction(A::kStop)->SetKey(kF6, false, false, true);
    EXPECT_TRUE(Press(Qt::Key_F6, kF6 + 8));
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_TRUE(Press(Qt::Key_Control, 37));
    // Ctrl went down before: it counts for the next key, then is forgotten.
    m_control.GetGlobalAction(A::kStop)->SetKey(kF6, true, false, false);
    EXPECT_FALSE(Press(Qt::Key_F6, kF6 + 8));
    EXPECT_FALSE(timer->IsRunning());
    // With nothing selected no key runs anything.
    m_control.SelectNothing();
    EXPECT_TRUE(Press(Qt::Key_F5, kF5 + 8, Qt::ControlModifier));
    EXPECT_FALSE(timer->IsRunning());
}

// The global bindings travel with a message as its "_Timer <action>"
// settings; a message without them leaves the bindings as they were.
TEST(ClockTimerBindings, TheGlobalBindingsAreKeptInTheMessagesSettings)
{
    // A message's scene keeps its settings on its global light.
    RegisterCameraAndLightPrimitives();
    MapProperties properties;
    CSceneGraph stored(false);
    stored.SetPropertyManager(&properties);
    stored.CreateDefaultContent();
    CClockTimerControl writer;
    writer.GetGlobalAction(A::kStart)->SetKey(kF5, true, false, true);
    writer.SaveTimerSlots(&stored);
    int32_t packed = 0;
    ASSERT_TRUE(stored.GetSceneSettingLong(QStringLiteral("_Timer Start"), &packed));
    EXPECT_EQ(static_cast<uint32_t>(packed), writer.GetGlobalAction(A::kStart)->Pack());

    CClockTimerControl reader;
    reader.RestoreTimerSlots(&stored);
    EXPECT_TRUE(reader.GetGlobalAction(A::kStart)->IsKey(kF5, true, false, true));
    EXPECT_EQ(reader.GetGlobalAction(A::kToggleShow)->GetExtraCode(), 2) << "its button";

    CSceneGraph without(false);
    without.SetPropertyManager(&properties);
    without.CreateDefaultContent();
    reader.RestoreTimerSlots(&without);
    EXPECT_TRUE(reader.GetGlobalAction(A::kStart)->IsKey(kF5, true, false, true));
    EXPECT_EQ(reader.GetGlobalAction(12), nullptr);
    stored.SetPropertyManager(nullptr);
    without.SetPropertyManager(nullptr);
}

} // namespace
} // namespace orvia::test
