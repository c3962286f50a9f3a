// The main frame's window as the face of the main frame and as the way of
// the canvas view's commands: what the main frame says reaches the window's
// status pane and error window, the canvas size and coordinate space are the
// main frame's, commands from the tool bars go on to the canvas view under
// the ids it knows, and key presses reach playing messages first.

#include "ui/MainFrameWnd.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "output/FrameBufferManager.h"
#include "mainframe/MainFrame.h"
#include "mainframe/OutputControlDefaults.h"
#include "mainframe/ports/FrameWindow.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/LoopBreakHook.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/ChildFrame.h"
#include "ui/dialogs/ReadEffectsDlg.h"
#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"
#include "ui/PlaybackKeyFilter.h"
#include "ui/ToolBarImages.h"
#include "ui/ports/PlaylistWindows.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"
#include "ui/EditorTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMessageBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

namespace ids = orvia::ui;

class MainFrameFace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_core = std::make_unique<orvia::CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_frameWindow = std::make_unique<orvia::ScopedService<orvia::IFrameWindow>>(m_window.get());
    }
    void TearDown() override
    {
        m_frameWindow.reset();
        m_window.reset();
        m_core.reset();
        orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
    }

    QString StatusText() const { return m_window->GetStatusBar()->GetPaneText(0); }

    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<orvia::ScopedService<orvia::IFrameWindow>> m_frameWindow;
};

TEST_F(MainFrameFace, TheMainFramesTextsAndReadErrorsShowInTheWindow)
{
    // The main frame's status line, as the document's message frame uses it.
    orvia::IMessageFrame& messageFrame = *m_core;
    messageFrame.ShowStatusText(QStringLiteral("Saved 00000042"));
    EXPECT_EQ(StatusText(), QStringLiteral("Saved 00000042"));

    // A read of a message that is not there: the text in pane 0 and in the
    // modeless error window; the next read closes that window first.
    CTimelineDoc document;
    orvia::ScopedService<CTimelineDoc> documentService(&document);
    QString path = QStringLiteral("/nonexistent-orvia-folder/00000007.orv");
    int32_t number = 0;
    EXPECT_EQ(m_core->OpenMessageFile(path, number, orvia::CMainFrame::kPlainRead), 0);
    ASSERT_NE(m_window->GetErrorWindow(), nullptr);
    EXPECT_TRUE(m_window->GetErrorWindow()->text().contains(QStringLiteral("00000007")));
    EXPECT_FALSE(m_window->GetErrorWindow()->isModal());
    EXPECT_TRUE(StatusText().contains(QStringLiteral("00000007")));
    QPointer<QMessageBox> first(m_window->GetErrorWindow());
    path = QStringLiteral("/nonexistent-orvia-folder/00000008.orv");
    EXPECT_EQ(m_core->OpenMessageFile(path, number, orvia::CMainFrame::kPlainRead), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the earlier error window is closed";
    ASSERT_NE(m_window->GetErrorWindow(), nullptr);
    EXPECT_TRUE(m_window->GetErrorWindow()->text().contains(QStringLiteral("00000008")));
    m_window->CloseErrorMessage();
    EXPECT_EQ(m_window->GetErrorWindow(), nullptr);
}

TEST_F(MainFrameFace, CanvasSizeAndCoordinateSpaceAreTheMainFrames)
{
    EXPECT_EQ(m_window->GetCanvasCS().width, m_core->GetCanvasCS().width);
    ASSERT_TRUE(m_window->SetCanvasSize(QSize(1280, 720), false));
    EXPECT_EQ(m_core->GetCanvasCS().width, 1280);
    EXPECT_EQ(m_core->GetCanvasCS().height, 720);
    EXPECT_EQ(m_core->Preferences().ResolutionWidth(), 1280);
    m_window->SetCoordinateSpace(1);
    EXPECT_EQ(m_core->GetCoordinateSpace(), 1);
    m_core->SetCoordinateSpace(0);
    EXPECT_EQ(m_window->GetCoordinateSpaceImage(), 4) << "the window shows the main frame's space";
}

struct ForwardCase
{
    uint32_t command;
    uint32_t posted; // 0: not the canvas view's
    bool generic;
};

class CanvasForwarding : public ::testing::TestWithParam<ForwardCase>
{
};

TEST_P(CanvasForwarding, EachCommandIsPostedUnderItsId)
{
    const ids::CanvasForward forward = ids::CanvasForwardOf(GetParam().command);
    EXPECT_EQ(forward.postedId, GetParam().posted);
    EXPECT_EQ(forward.generic, GetParam().generic);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CanvasForwarding,
    ::testing::Values(ForwardCase{40052, 1544, false}, ForwardCase{1544, 1544, false},
                      ForwardCase{40053, 1543, false}, ForwardCase{1543, 1543, false},
                      ForwardCase{40054, 1659, false}, ForwardCase{3400, 3400, false},
                      ForwardCase{40058, 40058, false}, ForwardCase{33122, 33122, false},
                      ForwardCase{41016, 41016, false}, ForwardCase{32850, 32850, false},
                      ForwardCase{32773, 32773, true}, ForwardCase{41162, 41162, true},
                      ForwardCase{33230, 33230, true}, ForwardCase{2330, 2330, false},
                      ForwardCase{2529, 2529, false}, ForwardCase{2530, 0, false}, ForwardCase{2329, 0, false},
                      ForwardCase{57600, 0, false}, ForwardCase{32928, 0, false}, ForwardCase{33231, 0, false}));

TEST_F(MainFrameFace, ToolBarCommandsReachTheCanvasViewWhenTheLoopTurns)
{
    // Without a canvas view nothing is forwarded.
    EXPECT_FALSE(m_window->OnCommand(40053));
    auto* view = new CMfcglView(nullptr);
    m_window->AddCanvasView(view);

    // "Send" on the frame-buffer tool bar goes as "Transfer scene to output".
    QToolBar* bar = m_window->GetToolBar(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR);
    ASSERT_NE(bar, nullptr);
    QAction* send = nullptr;
    for (QAction* action : bar->actions())
        send = action->data().toUInt() == orvia::cmd::ID_SEND_SCENE_TO_OUTPUT ? action : send;
    ASSERT_NE(send, nullptr);
    send->setEnabled(true);
    send->trigger();
    EXPECT_EQ(view->GetCommandCount(), 0) << "posted, not called";
    QApplication::processEvents();
    EXPECT_EQ(view->GetLastCommand(), orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT);

    // The text-window frames switch of the tools bar turns the frames off.
    ASSERT_TRUE(view->GetShowTextFrames());
    EXPECT_TRUE(m_window->OnCommand(33230));
    QApplication::processEvents();
    EXPECT_FALSE(view->GetShowTextFrames());
    EXPECT_EQ(m_window->GetForwardedCommands(), (std::vector<uint32_t>{1543, 33230}));
    // The switch is the program's: it is put back for the tests after.
    EXPECT_TRUE(m_window->OnCommand(33230));
    QApplication::processEvents();
    EXPECT_TRUE(view->GetShowTextFrames());

    // Not the view's: "New" is left to the frame.
    EXPECT_FALSE(m_window->OnCommand(57600));
    // The close-file command saves the window layouts and goes on.
    EXPECT_FALSE(m_window->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    EXPECT_FALSE(m_window->GetLastSavedLayouts().empty());
}

TEST_F(MainFrameFace, TheGridGoesToTheCanvasViewWithItsSwitches)
{
    auto* view = new CMfcglView(nullptr);
    m_window->SetGrid(50, true, 40, false);
    m_window->AddCanvasView(view);
    EXPECT_EQ(view->GetHorizontalGrid(), 50);
    EXPECT_EQ(view->GetVerticalGrid(), 0) << "switched off";
    EXPECT_EQ(m_window->GetVerticalGrid(), -1);
    m_window->SetGrid(-5, true, 40, true);
    EXPECT_EQ(view->GetHorizontalGrid(), 0) << "a negative spacing draws nothing";
    EXPECT_EQ(view->GetVerticalGrid(), 40);
}

// ---- key presses ----

struct KeyCase
{
    int qtKey;
    int32_t virtualKey;
};

class PlaybackKeyCodes : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(PlaybackKeyCodes, QtKeysMapToVirtualKeys)
{
    EXPECT_EQ(orvia::CPlaybackKeyFilter::VirtualKeyOf(GetParam().qtKey), GetParam().virtualKey);
}

INSTANTIATE_TEST_SUITE_P(Table, PlaybackKeyCodes,
                         ::testing::Values(KeyCase{Qt::Key_Escape, 27}, KeyCase{Qt::Key_Space, 32},
                                           KeyCase{Qt::Key_Return, 13}, KeyCase{Qt::Key_Enter, 13},
                                           KeyCase{Qt::Key_A, 65}, KeyCase{Qt::Key_Z, 90}, KeyCase{Qt::Key_0, 48},
                                           KeyCase{Qt::Key_9, 57}, KeyCase{Qt::Key_F1, 112},
                                           KeyCase{Qt::Key_F12, 123}, KeyCase{Qt::Key_PageUp, 33},
                                           KeyCase{Qt::Key_Delete, 46}, KeyCase{Qt::Key_Shift, 0},
                                           KeyCase{Qt::Key_Control, 0}, KeyCase{Qt::Key_Alt, 0},
                                           KeyCase{Qt::Key_unknown, 0}));

// A widget that notes the key presses it is given.
class KeyTarget : public QWidget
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

TEST(PlaybackKeyFilter, ShiftEscapeEndsAnEndlessLoopBeforeTheWindowSeesIt)
{
    orvia::test::WidgetApplication();
    orvia::CPlaybackKeyFilter filter;
    QApplication::instance()->installEventFilter(&filter);
    KeyTarget target;
    orvia::LoopBreakHook& hook = orvia::ServiceOrDefault<orvia::LoopBreakHook>();
    hook.Remove();
    hook.Install();

    const auto press = [&target](int key, Qt::KeyboardModifiers modifiers, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(&target, &event);
    };
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(hook.IsInstalled()) << "Escape alone does not end the loop";
    EXPECT_EQ(target.presses, 1) << "and goes on to the window";
    press(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(target.presses, 2);
    press(Qt::Key_Escape, Qt::ShiftModifier, true);
    EXPECT_TRUE(hook.IsInstalled()) << "an auto-repeat is not a press";
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(hook.IsInstalled()) << "Shift+Escape ended the loop";
    EXPECT_EQ(target.presses, 3) << "the press that ended it went no further";
    EXPECT_EQ(filter.GetTakenCount(), 1);
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(target.presses, 4) << "with no loop playing the key is the window's";
    QApplication::instance()->removeEventFilter(&filter);
}

} // namespace

namespace {

class NamedEdit : public CUndoEvent
{
public:
    bool Undo() override { return true; }
    bool Redo() override { return true; }
};

TEST_F(MainFrameFace, TheUndoListRunsThePickedStepsOnTheCanvasDocument)
{
    CTimelineDoc document;
    auto* view = new CMfcglView(&document);
    m_window->AddCanvasView(view);
    for (int n = 0; n < 5; ++n)
        document.GetUndoList().Add(new NamedEdit);
    const int second = 1;
    EXPECT_EQ(m_window->ShowUndoList(true, &second), 4);
    EXPECT_EQ(document.GetUndoList().UndoableCount(), 1);
    const int first = 0;
    EXPECT_EQ(m_window->ShowUndoList(false, &first), 1);
    EXPECT_EQ(document.GetUndoList().UndoableCount(), 2);
    // Cancelled (prompts suppressed: no dialog is shown): nothing runs.
    EXPECT_EQ(m_window->ShowUndoList(true), 0);
    EXPECT_EQ(document.GetUndoList().UndoableCount(), 2);
    view->DetachDocument();
}

class NoPlaylistWindows : public orvia::ui::IPlaylistWindows
{
public:
    std::vector<QMdiSubWindow*> PlaylistFrames() override { return {}; }
    void ShowClockTime(const std::function<orvia::TimeCodeValue()>&) override {}
    bool RunningLine(QString*) override { return false; }
};

// The playlist commands need the playlist documents; "Message Info..." is
// always there, also without a canvas.
TEST_F(MainFrameFace, PlaylistCommandsFollowThePlaylistDocuments)
{
    EXPECT_TRUE(m_window->IsCommandEnabled(orvia::cmd::ID_DOCUMENT_INFO));
    {
        orvia::ScopedService<orvia::ui::IPlaylistWindows> none(nullptr);
        EXPECT_FALSE(m_window->IsCommandEnabled(orvia::cmd::ID_NEW_PLAYLIST));
        EXPECT_FALSE(m_window->IsCommandEnabled(orvia::cmd::ID_WINDOW_PLAYLIST));
    }
    NoPlaylistWindows playlists;
    orvia::ScopedService<orvia::ui::IPlaylistWindows> installed(&playlists);
    EXPECT_TRUE(m_window->IsCommandEnabled(orvia::cmd::ID_NEW_PLAYLIST));
    EXPECT_TRUE(m_window->IsCommandEnabled(orvia::cmd::ID_WINDOW_PLAYLIST));
}

TEST_F(MainFrameFace, GlobalKeyframesFollowTheButtonAndTheCommand)
{
    QAction* button = nullptr;
    for (QAction* action : m_window->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR)->actions())
        button = action->data().toUInt() == orvia::cmd::ID_GLOBAL_KEYFRAMES ? action : button;
    ASSERT_NE(button, nullptr);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(button->isEnabled()) << "no canvas document";

    orvia::test::EditorCanvas editor(CS{720, 486, 9, 10, 0, 0, 29.97f});
    auto* view = new CMfcglView(&editor.Document());
    m_window->AddCanvasView(view);
    m_window->OnIdleUpdate();
    EXPECT_TRUE(button->isEnabled());
    const QSize size = m_window->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR)->iconSize();
    const auto shows = [&](const QIcon& image) {
        return button->icon().pixmap(size).toImage() == image.pixmap(size).toImage();
    };
    const QIcon offImage = orvia::ui::ToolBarImage(orvia::cmd::ID_GLOBAL_KEYFRAMES, button->text(), size);
    const QIcon onImage = orvia::ui::ToolBarImageOn(orvia::cmd::ID_GLOBAL_KEYFRAMES, button->text(), size);
    ASSERT_NE(offImage.pixmap(size).toImage(), onImage.pixmap(size).toImage());
    EXPECT_TRUE(shows(offImage));
    button->trigger();
    EXPECT_TRUE(editor.Document().IsGlobalKeyframes()) << "pressed on the bar";
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(shows(onImage)) << "the second image while on";
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_GLOBAL_KEYFRAMES));
    EXPECT_FALSE(editor.Document().IsGlobalKeyframes()) << "the command from a key";
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(shows(offImage));
    // The document's state changed elsewhere: the idle update brings the
    // button in line.
    editor.Document().SetGlobalKeyframes(true);
    m_window->OnIdleUpdate();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(shows(onImage));
    view->DetachDocument();
}

TEST_F(MainFrameFace, ChildWindowsOutsideTheAreaComeBackIntoIt)
{
    struct Case
    {
        QPoint at;
        QPoint expected;
    };
    const Case cases[] = {
        {{-50, -20}, {0, 0}}, {{30, -10}, {30, 0}}, {{-5, 40}, {0, 40}}, {{60, 70}, {60, 70}}};
    std::vector<QMdiSubWindow*> children;
    for (const Case& c : cases) {
        QMdiSubWindow* child = m_window->AddHidingChildWindow(new QWidget);
        child->setGeometry(QRect(c.at, QSize(200, 120)));
        children.push_back(child);
    }
    m_window->BringChildrenIntoView();
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->pos(), cases[i].expected) << i;
        EXPECT_EQ(children[i]->size(), QSize(200, 120)) << i;
    }
}

// The canvas frame answers the main frame after a preferences change: its
// title names the attached output, and its read-effects list is read again.
TEST_F(MainFrameFace, TheCanvasFrameIsTheMainFramesChildFrame)
{
    orvia::test::EditorCanvas editor(CS{720, 486, 9, 10, 0, 0, 29.97f});
    auto* view = new CMfcglView(&editor.Document());
    m_window->AddCanvasView(view);
    ASSERT_TRUE(view->OnCreate());
    CChildFrame* child = m_window->GetChildFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(orvia::Service<orvia::ICanvasChildFrame>(), child);
    const orvia::CFrameBuffer* buffer = view->GetFrameBuffer();
    const QString expected = QStringLiteral("Canvas - ") + (buffer ? buffer->GetName() : QStringLiteral("Untitled"));
    EXPECT_EQ(m_window->GetCanvasFrame()->windowTitle(), expected);

    orvia::ScopedService<orvia::CMainFrame> frameService(&m_window->Frame());
    const QDir effects(m_window->Frame().GetAssetDirectory(QStringLiteral("EFFECTS")));
    ASSERT_TRUE(QDir().mkpath(effects.path()));
    QFile added(effects.filePath(QStringLiteral("Sparkle.efx")));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.close();
    auto* list = child->ReadEffectsBar()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findText(QStringLiteral("Sparkle")), -1) << "listed only when read again";
    orvia::Service<orvia::ICanvasChildFrame>()->RefreshEffectsList();
    EXPECT_GE(list->findText(QStringLiteral("Sparkle")), 0);
    QFile::remove(added.fileName());
    view->DetachDocument();
}

TEST_F(MainFrameFace, TheCanvasFrameMarksAModifiedMessage)
{
    orvia::test::EditorCanvas editor(CS{720, 486, 9, 10, 0, 0, 29.97f});
    auto* view = new CMfcglView(&editor.Document());
    m_window->AddCanvasView(view);
    ASSERT_TRUE(view->OnCreate()) << "the view joins its document as it is made";
    ASSERT_NE(editor.Document().GetCurrentScene(), nullptr);
    editor.Document().SetModified(true);
    EXPECT_TRUE(m_window->GetCanvasFrame()->isWindowModified());
    EXPECT_TRUE(m_window->GetCanvasFrame()->windowTitle().startsWith(QStringLiteral("Canvas")));
    editor.Document().SetModified(false);
    EXPECT_FALSE(m_window->GetCanvasFrame()->isWindowModified());
    view->DetachDocument();
}

// Outputs whose canvas-to-output transfer the test switches.
class SwitchedTransferOutputs : public orvia::COutputControlDefaults
{
public:
    bool CanTransferToOutput(orvia::CFrameBuffer&) override { return canTransfer; }
    bool canTransfer = true;
};

// A canvas view of a playback whose render context is held until released:
// the playback stays in its start, the buffer in its canvas-playback state.
class HeldPlaybackView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool on) override
    {
        if (on) {
            entered = true;
            while (held.load())
                std::this_thread::yield();
        }
        return false;
    }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    std::atomic<bool> held{true};
    std::atomic<bool> entered{false};
};

// "Edit scene on output" on the frame-buffer bar and "Render scene to
// output" from its key are the LIVE switch: enabled only while the current
// frame buffer can take its canvas to an output and does not play in the
// canvas, checked (the button with its "on" image) while the canvas view is
// LIVE, unchecked whenever disabled.
TEST_F(MainFrameFace, TheLiveSwitchFollowsTheViewsLiveModeAndTheMainFramesRefusals)
{
    QToolBar* bar = m_window->GetToolBar(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR);
    ASSERT_NE(bar, nullptr);
    QAction* button = nullptr;
    for (QAction* action : bar->actions())
        button = action->data().toUInt() == orvia::cmd::ID_EDIT_SCENE_ON_OUTPUT ? action : button;
    ASSERT_NE(button, nullptr);
    const QSize size = bar->iconSize();
    const auto shows = [&](const QIcon& image) {
        return button->icon().pixmap(size).toImage() == image.pixmap(size).toImage();
    };
    const QIcon onImage = ids::ToolBarImageOn(orvia::cmd::ID_EDIT_SCENE_ON_OUTPUT, button->text(), size);
    const QIcon offImage = ids::ToolBarImage(orvia::cmd::ID_EDIT_SCENE_ON_OUTPUT, button->text(), size);

    SwitchedTransferOutputs outputs;
    orvia::ScopedService<orvia::IOutputControl> outputService(&outputs);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(button->isEnabled()) << "no canvas view";
    EXPECT_FALSE(m_window->IsCommandRunnable(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT));

    orvia::test::EditorCanvas editor(CS{720, 486, 9, 10, 0, 0, 29.97f});
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    auto* view = new CMfcglView(&editor.Document());
    m_window->AddCanvasView(view);
    m_window->OnIdleUpdate();
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());

    // Pressed on the bar: the view goes LIVE, the button shows it.
    button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(view->IsLiveRendering());
    m_window->OnIdleUpdate();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(shows(onImage));
    EXPECT_TRUE(m_window->IsCommandChecked(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT));

    // No output to take the canvas to: disabled and unchecked, LIVE kept.
    outputs.canTransfer = false;
    m_window->OnIdleUpdate();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(shows(offImage));
    EXPECT_FALSE(m_window->IsCommandRunnable(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT)) << "the key is refused too";
    EXPECT_FALSE(m_window->OnCommand(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT));
    QApplication::processEvents();
    EXPECT_TRUE(view->IsLiveRendering());
    outputs.canTransfer = true;
    m_window->OnIdleUpdate();
    EXPECT_TRUE(button->isChecked());

    // While the canvas plays: disabled and unchecked.
    orvia::CFrameBuffer* buffer = editor.CanvasBuffer();
    ASSERT_NE(buffer, nullptr);
    if (!buffer->GetCanvasSceneManager()->GetCurrentItem())
        buffer->AddSceneToPlayMap(true, 0, true);
    HeldPlaybackView playback;
    buffer->SetCanvasView(&playback);
    ASSERT_TRUE(buffer->StartPlayThread());
    while (!playback.entered.load())
        std::this_thread::yield();
    m_window->OnIdleUpdate();
    EXPECT_FALSE(button->isEnabled()) << "while the canvas plays";
    EXPECT_FALSE(button->isChecked());
    playback.held = false;
    while (buffer->IsCanvasThreadBusy() || buffer->IsCanvasPlayActive())
        std::this_thread::yield();
    buffer->SetCanvasView(nullptr);
    m_window->OnIdleUpdate();
    EXPECT_TRUE(button->isEnabled()) << "after the playback";

    // Its key switches LIVE off again.
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT));
    QApplication::processEvents();
    EXPECT_FALSE(view->IsLiveRendering());
    m_window->OnIdleUpdate();
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(shows(offImage));
    view->DetachDocument();
}

} // namespace
