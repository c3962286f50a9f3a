// The application with its windows on Qt's offscreen platform (a display is
// named, so the program makes its main window and canvas view): the frame
// buffer's display option (41026) and its update handler, the information
// dialog through the main window's command, and the canvas frame's size and
// position lock read from the main frame's preferences.

#include "app/OrviaApp.h"
#include "support/app/InProcessProgram.h"
#include "ui/AboutDlg.h"
#include "platform/dispatch/HResult.h"
#include "scene/node/Node.h"
#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/template/Template3D.h"
#include "views/MfcglView.h"

#include "automation/root/OrviaObject.h"
#include "scene/graph/SceneGraph.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/ports/PluginCommands.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "ui/CanvasBulletParts.h"
#include "ui/CanvasFrameLock.h"
#include "ui/ChildFrame.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/KeypadKeyFilter.h"
#include "ui/MainMenuBar.h"
#include "ui/OrviaStatusBar.h"
#include "objects2d/flipbook/FlipbookProgress.h"
#include "objects2d/ports/BulletPartMaker.h"
#include "objects2d/ports/LoadProgress.h"
#include "platform/services/ServiceSlot.h"
#include "platform/registry/RegistryStore.h"
#include "media/quicktime/QuickTimeMovie.h"
#include "ui/StatusBarLoadProgress.h"
#include "ui/StatusBarPreload.h"
#include "ui/TouchRouter.h"
#include "ui/properties/LightsPropPage.h"
#include "ui/MessageBoxPresenter.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleView.h"
#include "ui/StylePropSheet.h"
#include "ui/accel/AccelMapDlg.h"
#include "ui/accel/FrameAccelerators.h"
#include "ui/accel/KeyboardEdit.h"
#include "ui/accel/KeyboardValue.h"
#include "platform/registry/RegistryStore.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QTableWidget>
#include <QLabel>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QMenu>
#include <QPalette>
#include <QColor>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPointingDevice>
#include <QPushButton>
#include <QTouchEvent>

#include <algorithm>

#include <gtest/gtest.h>

#include <fstream>

#include <cstdlib>
#include <thread>

namespace {

// The plug-ins' part in the commands: one plug-in menu command is theirs.
struct OneCommandPlugins : orvia::IPluginCommands
{
    bool OfferCommand(uint32_t command, QString* name) override
    {
        if (command != kTaken)
            return false;
        *name = QStringLiteral("Spin Logo");
        return true;
    }
    static constexpr uint32_t kTaken = 33400;
};

// An edit that counts its undos.
class CountedUndo : public CUndoEvent
{
public:
    explicit CountedUndo(int& undone) : m_undone(undone) {}
    bool Undo() override
    {
        ++m_undone;
        return true;
    }
    bool Redo() override { return true; }

private:
    int& m_undone;
};

class OrviaAppWindows : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppWindows, TheProgramsWindowsAnswerTheirCommands)
{
    ASSERT_FALSE(App().IsHeadless());
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    // The window asks the application whether it has a command: its own and
    // its window kinds' are built, and the canvas view's inserts and
    // alignments, the video object and the 3D primitive.
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_FILE_OPEN));
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_FILE_MRU_FIRST + 3));
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_SHOW_BASIC_WINDOWS));
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_INSERT_TEXT_WINDOW));
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_ALIGN_LEFT));
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_INSERT_VIDEO_OBJECT));
    EXPECT_TRUE(window->HasCommandHandler(orvia::cmd::ID_INSERT_3D_PRIMITIVE));
    if (!App().GetCanvasView()) {
        EXPECT_EQ(orvia::EglContext::Root(), nullptr) << "only without OpenGL is there no canvas view";
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    // The canvas view's frame is the active child window after start-up.
    ASSERT_NE(window->GetCanvasFrame(), nullptr);
    ASSERT_NE(window->GetCanvasFrame()->mdiArea(), nullptr);
    EXPECT_EQ(window->GetCanvasFrame()->mdiArea()->activeSubWindow(), window->GetCanvasFrame());

    // The splash window showed the start-up texts and has gone.
    EXPECT_EQ(App().Splash().WindowTextCount(), static_cast<int>(App().Splash().Shown().size()));
    EXPECT_GT(App().Splash().WindowTextCount(), 0);
    const std::vector<std::string>& texts = App().Splash().Shown();
    const auto toolbars = std::find(texts.begin(), texts.end(), "Initializing toolbars...");
    EXPECT_NE(toolbars, texts.end()) << "the main window's creation";
    EXPECT_LT(toolbars, std::find(texts.begin(), texts.end(), "Initializing canvas..."));
    EXPECT_EQ(App().Splash().Window(), nullptr);
    EXPECT_FALSE(App().Splash().IsOpen());
    // Start-up initialised QuickTime once, with its status line on the splash window.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Initializing QuickTime..."), texts.end());
    for (int wait = 0; wait < 40 && Log().CountWritten("QuickTime", "InitializeInterface succeeded") == 0; ++wait)
        QThread::msleep(50);
    EXPECT_EQ(Log().CountWritten("QuickTime", "CQuickTimeInterface::InitializeInterface succeeded (1 inits have occurred)"), 1u);

    // The display option of the canvas view's frame buffer.
    orvia::CFrameBuffer* buffer = App().GetCanvasView()->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    const bool before = buffer->GetOption(3) != 0;
    EXPECT_EQ(App().OnUpdateCommand(orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION), (orvia::CommandUpdate{true, before}));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION)) << "reached from the main window";
    EXPECT_EQ(buffer->GetOption(3) != 0, !before);
    EXPECT_EQ(App().OnUpdateCommand(orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION), (orvia::CommandUpdate{true, !before}));
    EXPECT_TRUE(App().OnCommand(orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION));
    EXPECT_EQ(buffer->GetOption(3) != 0, before);

    // The information dialog, answered unattended: its rows go to the Log().
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_MORE_INFO));
    EXPECT_EQ(Log().Count("Main", "Information: Program: Orvia "), 1u);

    // The canvas frame's lock follows "LOCK CANVAS".
    CCanvasFrameLock* lock = window->GetCanvasFrameLock();
    ASSERT_NE(lock, nullptr);
    App().GetMainFrame()->Preferences().Set(orvia::PrefInt::LockCanvas, 1);
    EXPECT_FALSE(lock->OnSysCommand(CCanvasFrameLock::kMove));
    EXPECT_EQ(window->GetStatusBar()->GetPaneText(0), QStringLiteral("Size and Position of Canvas are Locked"));
    App().GetMainFrame()->Preferences().Set(orvia::PrefInt::LockCanvas, 0);
    EXPECT_TRUE(lock->OnSysCommand(CCanvasFrameLock::kMove));

    // Bullet entries make their text parts on the canvas while it exists.
    EXPECT_NE(dynamic_cast<CCanvasBulletParts*>(orvia::Service<orvia::IBulletPartMaker>()), nullptr);

    // A flipbook's load shows its progress on the main window's status bar.
    ASSERT_EQ(orvia::Service<orvia::ILoadProgress>(), window->GetLoadProgress());
    EXPECT_EQ(orvia::Service<orvia::IPreloadStatusBar>(), window->GetPreloadStatusBar())
        << "the frame buffers' preloads show on the main window's status bar";
    {
        orvia::CFlipbookProgress load(20);
        load.Step(10);
        EXPECT_TRUE(window->GetStatusBar()->IsProgressShown());
        EXPECT_EQ(window->GetStatusBar()->GetProgressControl()->value(), 5);
    }
    EXPECT_FALSE(window->GetStatusBar()->IsProgressShown()) << "the load ended";

    // Touches on the canvas view reach its output, on touch-down once set so.
    orvia::ui::CTouchRouter* touch = App().GetTouchRouter();
    ASSERT_NE(touch, nullptr);
    App().SetTouchLiftoff(false);
    EXPECT_FALSE(touch->IsActOnLiftoff());
    {
        QPointingDevice screen(QStringLiteral("Canvas Screen"), 9, QInputDevice::DeviceType::TouchScreen,
                               QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 0);
        QEventPoint point(1, QEventPoint::State::Pressed, QPointF(2, 2), QPointF(2, 2));
        QTouchEvent press(QEvent::TouchBegin, &screen, Qt::NoModifier, {point});
        QCoreApplication::sendEvent(App().GetCanvasView(), &press);
    }
    EXPECT_EQ(touch->GetTouchCount(), 1);
    App().SetTouchLiftoff(true);
    EXPECT_TRUE(touch->IsActOnLiftoff());

    // The properties window (32935): opened with the canvas (a fresh
    // profile keeps it open) with its lights page, then hidden and shown
    // again; closing it hides it.
    QMdiSubWindow* properties = App().GetPropertiesFrame();
    ASSERT_NE(properties, nullptr);
    EXPECT_FALSE(properties->isHidden());
    auto* styleView = dynamic_cast<CStyleView*>(properties->widget());
    ASSERT_NE(styleView, nullptr);
    EXPECT_EQ(App().GetTimelineDoc()->GetStyleView(), static_cast<orvia::IStyleView*>(styleView))
        << "the style document attached the canvas document";
    CPropertiesWindow* sheetWindow = styleView->Pages();
    EXPECT_EQ(sheetWindow->Sheet()->FindPage(QStringLiteral("Lighting")), static_cast<QWidget*>(sheetWindow->LightsPage()));
    EXPECT_EQ(App().OnUpdateCommand(orvia::cmd::ID_WINDOW_PROPERTIES), (orvia::CommandUpdate{true, true}));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_TRUE(properties->isHidden());
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_WINDOW_PROPERTIES));
    EXPECT_FALSE(properties->isHidden());
    properties->close();
    EXPECT_EQ(App().GetPropertiesFrame(), properties) << "closing hides the window";

    // Shortcut keys: a built-in key for the display option, then Ctrl+K
    // given to it in the shortcut editor (33518); Ctrl+K pressed on the
    // canvas view then toggles the option, and the user's key is stored.
    ASSERT_TRUE(
        App().AddAccelerator(0x78, 0, orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION, QStringLiteral("Display Output")));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_SHORTCUT_KEYS)) << "reached from the main window";
    EXPECT_EQ(Log().Count("Main", "Shortcut keys: the editor is not shown while prompts are suppressed"), 1u);
    const bool applied = App().OnShortcutKeys([](CAccelMapDlg& dialog) {
        const auto found = dialog.CommandsList()->findItems(QStringLiteral("Display Output"), Qt::MatchExactly);
        if (found.size() != 1)
            return int(QDialog::Rejected);
        dialog.CommandsList()->setCurrentItem(found.front());
        for (Qt::Key key : {Qt::Key_Control, Qt::Key_K}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QCoreApplication::sendEvent(dialog.KeyEdit(), &press);
        }
        dialog.AssignButton()->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(applied);
    const bool shown = buffer->GetOption(3) != 0;
    QKeyEvent ctrlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    QCoreApplication::sendEvent(App().GetCanvasView(), &ctrlK);
    EXPECT_NE(buffer->GetOption(3) != 0, shown) << "Ctrl+K ran the display option";
    // The canvas frame's message-number field shows the document's number,
    // and a number typed there is the document's.
    QLineEdit* numberField = window->GetChildFrame()->MessageNumberField();
    ASSERT_NE(numberField, nullptr);
    App().GetTimelineDoc()->SetMessageNumber(77);
    EXPECT_EQ(numberField->text(), QStringLiteral("77"));
    numberField->setText(QStringLiteral("1234"));
    Q_EMIT numberField->returnPressed();
    EXPECT_EQ(App().GetTimelineDoc()->GetMessageNumber(), 1234);
    // Ctrl+Z, a built-in key, is the canvas document's undo; with nothing
    // left to undo it is greyed, and the key runs nothing.
    int undone = 0;
    App().GetTimelineDoc()->GetUndoList().Add(new CountedUndo(undone));
    const int32_t runs = window->GetAccelerators()->GetRunCount();
    const int32_t refused = window->GetAccelerators()->GetRefusedCount();
    QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(App().GetCanvasView(), &ctrlZ);
    EXPECT_EQ(window->GetAccelerators()->GetRunCount(), runs + 1);
    EXPECT_EQ(undone, 1);
    QKeyEvent ctrlZAgain(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(App().GetCanvasView(), &ctrlZAgain);
    EXPECT_EQ(window->GetAccelerators()->GetRunCount(), runs + 1);
    EXPECT_EQ(window->GetAccelerators()->GetRefusedCount(), refused + 1);
    EXPECT_TRUE(window->OnCommand(57643)) << "the document's undo";
    // A plug-in's menu command, from the main window through the canvas
    // document, which offers it to the plug-ins first.
    EXPECT_FALSE(window->OnCommand(OneCommandPlugins::kTaken)) << "without plug-ins nobody takes it";
    {
        OneCommandPlugins plugins;
        orvia::ScopedService<orvia::IPluginCommands> service(&plugins);
        EXPECT_TRUE(window->OnCommand(OneCommandPlugins::kTaken));
        EXPECT_EQ(Log().Count("Main", "Command \"Spin Logo\" handled by plugin"), 1u);
    }
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(App().GetCanvasView(), &f9);
    EXPECT_EQ(buffer->GetOption(3) != 0, shown) << "the built-in F9 too";
    std::vector<orvia::ui::StoredCommandKeys> stored;
    const auto value = orvia::ServiceOrDefault<CRegistryStore>().GetBinary(COrviaApp::kShortcutKeysKey, QStringLiteral("Keyboard"));
    ASSERT_TRUE(value.has_value());
    ASSERT_EQ(orvia::ui::ReadKeyboardValue(*value, stored), orvia::ui::KeyboardValueRead::Commands);
    const auto row = std::find_if(stored.begin(), stored.end(), [](const orvia::ui::StoredCommandKeys& keys) {
        return keys.command == orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION;
    });
    ASSERT_NE(row, stored.end());
    EXPECT_EQ(row->accels, (std::vector<CAccelsOb>{CAccelsOb(0x09, 'K', false)})) << "the built-in F9 is not stored";

    // The digit shortcuts of the application's table, as the key routing
    // and the font and template dialogs read them: Ctrl+5 given to 33015.
    ASSERT_TRUE(App().AddAccelerator(0x35, orvia::kAccelControl, 33015, QStringLiteral("Font 5")));
    int32_t index = -1;
    int32_t kind = -1;
    EXPECT_TRUE(App().TranslateDigitAccelerator({orvia::msg::WM_KEYDOWN, 0x35, orvia::kAccelControl}, &index, &kind));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(App().TranslateDigitAccelerator({orvia::msg::WM_CHAR, 0x35, orvia::kAccelControl}, &index, &kind))
        << "a character message never maps";
    EXPECT_FALSE(App().TranslateDigitAccelerator({orvia::msg::WM_KEYDOWN, 0x35, 0}, nullptr, nullptr));
    uint32_t shortcut = 0;
    EXPECT_TRUE(App().IsAppAccelerator({orvia::msg::WM_KEYDOWN, 0x35, orvia::kAccelControl}, &shortcut));
    EXPECT_EQ(shortcut, 33015u);
    EXPECT_TRUE(App().IsAppAccelerator({orvia::msg::WM_KEYDOWN, 0x78, 0}, &shortcut)) << "the display option's F9";
    EXPECT_EQ(shortcut, orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION);

    // Prompts show as boxes on the main window, with the canvas view's
    // render context lent out while one is up.
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetHeadless(false);
    ASSERT_NE(App().GetMessageBoxes(), nullptr);
    ASSERT_TRUE(App().GetCanvasView()->EnsureContextCurrent());
    bool contextLent = false;
    App().GetMessageBoxes()->SetShownHook([&contextLent](QMessageBox& box, const orvia::PromptRecord&) {
        QMessageBox* shown = &box;
        QTimer::singleShot(0, shown, [shown, &contextLent] {
            contextLent = orvia::EglContext::Current() == nullptr;
            shown->button(QMessageBox::Yes)->click();
        });
    });
    EXPECT_EQ(App().DoMessageBox(QStringLiteral("Replace the message?"), orvia::MB_YESNO), orvia::IDYES);
    EXPECT_TRUE(contextLent);
    EXPECT_NE(orvia::EglContext::Current(), nullptr) << "the view's context is current again";
    App().GetMessageBoxes()->SetShownHook({});

    // Help > About: the title and version; the frame buffers grouped by kind.
    QString aboutVersion;
    int aboutRows = -1;
    QTimer::singleShot(0, [&] {
        auto* about = dynamic_cast<orvia::ui::CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        aboutVersion = about->VersionLabel()->text();
        about->ToggleList(orvia::ui::CAboutDlg::ListMode::FrameBuffers);
        aboutRows = about->Grid()->rowCount();
        about->accept();
    });
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_APP_ABOUT));
    EXPECT_TRUE(aboutVersion.startsWith(QStringLiteral("Version "))) << aboutVersion.toStdString();
    EXPECT_GE(aboutRows, 1) << "the program's frame buffers";

    // With the suppressor on, the suppressed prompt's text shows in pane 0,
    // or in the position pane when another thread asked.
    App().EnableModalSuppressor(true);
    EXPECT_EQ(App().DoMessageBox(QStringLiteral("Overwrite?"), orvia::MB_YESNO), orvia::IDNO);
    COrviaStatusBar* bar = window->GetStatusBar();
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Prompt suppressed: Overwrite?"));
    EXPECT_EQ(bar->GetPaneTextColor(0), COrviaApp::kSuppressedPromptColor);
    std::thread worker([] {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
            orvia::PromptRequest::FromType(QStringLiteral("Stop the play?"), orvia::MB_OKCANCEL));
    });
    worker.join();
    const int position = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_POSITION);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(bar->GetPaneText(position), QStringLiteral("Prompt suppressed: Stop the play?"));
    EXPECT_EQ(bar->GetPaneTextColor(position), COrviaApp::kSuppressedPromptColor);
    App().EnableModalSuppressor(false);
    prompts.SetHeadless(true);

    // The File menu lists the canvas document's recent files; choosing one
    // opens it by name, as the application's recent-file command does.
    orvia::test::TempDir dir;
    const QString first = QString::fromStdString(dir.file("00000001.orv"));
    const QString second = QString::fromStdString(dir.file("00000002.orv"));
    for (const QString& path : {first, second}) {
        std::ofstream(path.toStdString(), std::ios::binary).close();
        ASSERT_EQ(App().OpenDocumentFileW(path, true), COrviaApp::OpenResult::Document);
    }
    CMainMenuBar* menus = window->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    menus->UpdateMenu(menus->FileMenu());
    QStringList items;
    for (const QAction* action : menus->FileMenu()->actions())
        items.push_back(action->text());
    EXPECT_TRUE(items.contains(CMainMenuBar::RecentFileText(0, second, QDir::currentPath()))) << items.join('|').toStdString();
    EXPECT_TRUE(items.contains(CMainMenuBar::RecentFileText(1, first, QDir::currentPath())));
    EXPECT_TRUE(menus->Choose(menus->FileMenu(), orvia::cmd::ID_FILE_MRU_FIRST + 1));
    EXPECT_EQ(QFileInfo(App().GetTimelineDoc()->GetMessageFile()), QFileInfo(first)) << "the older file opened";

    // The keypad's Enter, pressed in any of the program's windows, reads the
    // current message number through the main frame; the main Enter does not.
    ASSERT_NE(App().GetKeypadFilter(), nullptr);
    {
        CTimelineDoc* keyed = App().GetTimelineDoc();
        ASSERT_NE(keyed, nullptr);
        const QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
        QDir().mkpath(folder);
        keyed->SetMessageNumber(4242);
        ASSERT_TRUE(keyed->SaveMessage(folder + QStringLiteral("/00004242.orv")));
        keyed->SetMessageNumber(4242);
        window->setFocus();
        QKeyEvent mainEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        mainEnter.setTimestamp(5000);
        QCoreApplication::sendEvent(window, &mainEnter);
        EXPECT_EQ(App().GetKeypadFilter()->GetReadCount(), 0);
        QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
        keypadEnter.setTimestamp(5040);
        QCoreApplication::sendEvent(window, &keypadEnter);
        EXPECT_EQ(App().GetKeypadFilter()->GetReadCount(), 1);
    }

    // The active canvas and the frame rate as a script reaches them: a root
    // object through the application's automation host, on this canvas view,
    // its frame buffer, the main frame and the main window.
    {
        using orvia::Variant;
        auto* root = new orvia::automation::COrviaObject;
        auto call = [](orvia::CDispatchObject* object, const char* member, uint16_t flags,
                       std::vector<Variant> arguments = {}) {
            Variant result;
            EXPECT_EQ(object->InvokeByName(QString::fromLatin1(member), flags, std::move(arguments), &result), orvia::S_OK)
                << member;
            return result;
        };
        orvia::CDispatchObject* canvas = orvia::DispatchOf(call(root, "ActiveCanvas", orvia::DISPATCH_PROPERTYGET));
        ASSERT_NE(canvas, nullptr);
        orvia::CMainFrame* frame = App().GetMainFrame();

        const bool overstrike = !window->IsInsertMode();
        call(canvas, "OverstrikeEnabled", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(!overstrike)});
        EXPECT_EQ(window->IsInsertMode(), overstrike) << "the main window's insert and overstrike took turns";
        EXPECT_EQ(call(canvas, "OverstrikeEnabled", orvia::DISPATCH_PROPERTYGET), Variant::FromBool(!overstrike));
        call(canvas, "OverstrikeEnabled", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(overstrike)});

        orvia::CDispatchObject* safe = orvia::DispatchOf(call(canvas, "SafeTitle", orvia::DISPATCH_PROPERTYGET));
        ASSERT_NE(safe, nullptr);
        EXPECT_EQ(call(safe, "Left", orvia::DISPATCH_PROPERTYGET),
                  Variant::FromI4(static_cast<int32_t>(frame->GetSafeTitleArea().left)));
        call(safe, "Set", orvia::DISPATCH_METHOD,
             {Variant::FromI4(40), Variant::FromI4(30), Variant::FromI4(680), Variant::FromI4(450)});
        call(canvas, "SafeTitle", orvia::DISPATCH_PROPERTYPUT, {orvia::DispatchValue(safe)});
        safe->Release();
        EXPECT_FLOAT_EQ(frame->GetSafeTitleArea().left, 40.0f);
        EXPECT_FLOAT_EQ(frame->GetSafeTitleArea().width, 640.0f);
        EXPECT_FLOAT_EQ(frame->GetSafeTitleArea().height, 420.0f);

        const int32_t shown = frame->Preferences().Get(orvia::PrefInt::DisplaySafeTitle);
        call(canvas, "ShowSafeTitle", orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(shown ? 0 : 1)});
        EXPECT_EQ(frame->Preferences().Get(orvia::PrefInt::DisplaySafeTitle), shown ? 0 : 1);
        call(canvas, "ShowSafeTitle", orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(shown)});

        // The document's current text style as a font object: a copy, which
        // the document takes only when it is assigned back; an object that
        // is no font changes nothing.
        {
            CTimelineDoc* styled = App().GetTimelineDoc();
            ASSERT_NE(styled, nullptr);
            LOGFONTA light = styled->GetCurrentTextFont();
            light.lfWeight = 400;
            styled->RestoreTextStyle(light, styled->GetCurrentTextEffects(), styled->GetCurrentTextStyleNumber());
            orvia::CDispatchObject* font = orvia::DispatchOf(call(canvas, "GetFont", orvia::DISPATCH_METHOD));
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(call(font, "Weight", orvia::DISPATCH_PROPERTYGET).Int64(), 400);
            call(font, "Bold", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(true)});
            EXPECT_EQ(styled->GetCurrentTextFont().lfWeight, 400) << "the font object holds a copy";
            orvia::CDispatchObject* rect = orvia::DispatchOf(call(canvas, "SafeTitle", orvia::DISPATCH_PROPERTYGET));
            ASSERT_NE(rect, nullptr);
            call(canvas, "ActiveFont", orvia::DISPATCH_PROPERTYPUT, {orvia::DispatchValue(rect)});
            rect->Release();
            EXPECT_EQ(styled->GetCurrentTextFont().lfWeight, 400) << "no font, no change";
            call(canvas, "ActiveFont", orvia::DISPATCH_PROPERTYPUT, {orvia::DispatchValue(font)});
            font->Release();
            EXPECT_EQ(styled->GetCurrentTextFont().lfWeight, 700);
            orvia::CDispatchObject* again = orvia::DispatchOf(call(canvas, "ActiveFont", orvia::DISPATCH_PROPERTYGET));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(call(again, "Bold", orvia::DISPATCH_PROPERTYGET), Variant::FromBool(true));
            again->Release();
        }

        // The view's translation mode lights the "TRNS" pane; the view's own
        // background takes a colour and is shown under the message.
        const int translation = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_TRANSITION);
        ASSERT_NE(bar->GetPaneRecord(translation), nullptr);
        for (const bool on : {true, false}) {
            call(canvas, "TranslationMode", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(on)});
            EXPECT_EQ(App().GetCanvasView()->GetTranslateMode(), on ? 1 : 0);
            EXPECT_EQ(bar->GetPaneRecord(translation)->enabled, on);
        }
        EXPECT_EQ(call(canvas, "SetBackground", orvia::DISPATCH_METHOD, {Variant::FromI4(0x0000FF), Variant::FromBool(false)}),
                  Variant::FromBool(true));
        call(canvas, "ShowBackground", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(true)});
        EXPECT_EQ(App().GetCanvasView()->ViewBackground().GetColour(), 0x0000FFu);
        EXPECT_EQ(App().GetCanvasView()->ViewBackground().Rgb(), 0xFF0000u) << "red, as the view clears with it";
        EXPECT_TRUE(App().GetCanvasView()->ViewBackground().IsShown());
        {
            // The view clears with its background; the snapshot is the
            // canvas's own capture, which leaves the view's background out.
            App().GetCanvasView()->DrawNow();
            const QImage shown = App().GetCanvasView()->GetLastFrame();
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFFu, 0xFF0000u);
            const int32_t captures = App().GetCanvasView()->GetCaptureCount();
            Variant pixels;
            call(canvas, "GetSnapshot", orvia::DISPATCH_METHOD,
                 {Variant::FromByRef(&pixels), Variant::FromI4(8), Variant::FromI4(8), Variant::FromI2(0)});
            ASSERT_EQ(pixels.Array().size(), 8u * 8u * 4u);
            EXPECT_EQ(App().GetCanvasView()->GetCaptureCount(), captures + 1);
            const size_t centre = (4 * 8 + 4) * 4;
            EXPECT_EQ(static_cast<uint8_t>(pixels.Array()[centre].Int64()), 0u) << "no red of the view's background";
            EXPECT_EQ(static_cast<uint8_t>(pixels.Array()[centre + 3].Int64()), 0u);
            EXPECT_TRUE(App().GetCanvasView()->ViewBackground().IsShown()) << "shown again after the capture";
        }
        {
            // As a checkerboard, every other square is the colour at half
            // its brightness on the view; the snapshot has neither.
            EXPECT_EQ(call(canvas, "SetBackground", orvia::DISPATCH_METHOD, {Variant::FromI4(0x0000FF), Variant::FromBool(true)}),
                      Variant::FromBool(true));
            EXPECT_TRUE(App().GetCanvasView()->ViewBackground().IsCheckerboard());
            Variant pixels;
            call(canvas, "GetSnapshot", orvia::DISPATCH_METHOD,
                 {Variant::FromByRef(&pixels), Variant::FromI4(96), Variant::FromI4(96), Variant::FromI2(0)});
            ASSERT_EQ(pixels.Array().size(), 96u * 96u * 4u);
            int red = 0;
            for (size_t at = 0; at < pixels.Array().size(); at += 4)
                red += static_cast<uint8_t>(pixels.Array()[at].Int64()) >= 127 ? 1 : 0;
            EXPECT_EQ(red, 0);
            call(canvas, "SetBackground", orvia::DISPATCH_METHOD, {Variant::FromI4(0x0000FF), Variant::FromBool(false)});
        }
        call(canvas, "ShowBackground", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(false)});
        {
            // A canvas drawn without masks used no mask target: nothing to read.
            Variant pixels = Variant::FromI4(-1);
            call(canvas, "GetMaskLayerData", orvia::DISPATCH_METHOD,
                 {Variant::FromByRef(&pixels), Variant::FromI4(1), Variant::FromI4(8), Variant::FromI4(8)});
            EXPECT_EQ(pixels, Variant::FromI4(-1));
        }
        {
            // The canvas's first frame exported as a still through a
            // file-save object, at the current frame buffer's size; the
            // next active file-save object starts from that export.
            orvia::test::TempDir exports;
            const QString still = QString::fromStdString(exports.file("canvas.png"));
            orvia::CDispatchObject* save = orvia::DispatchOf(call(canvas, "FileSave", orvia::DISPATCH_PROPERTYGET));
            ASSERT_NE(save, nullptr);
            const auto param = [&](orvia::CDispatchObject* object, const char* name, Variant value) {
                return call(object, "SetParam", orvia::DISPATCH_METHOD,
                            {Variant::FromString(QString::fromLatin1(name)), std::move(value)});
            };
            EXPECT_EQ(param(save, "Filename", Variant::FromString(still)), Variant::FromBool(true));
            EXPECT_EQ(param(save, "EndFrame", Variant::FromI4(0)), Variant::FromBool(true));
            EXPECT_EQ(call(save, "Save", orvia::DISPATCH_METHOD), Variant::FromBool(true));
            EXPECT_TRUE(QFileInfo::exists(still));
            // Frames 0 to 2 as numbered PNG stills.
            EXPECT_EQ(param(save, "Filename", Variant::FromString(QString::fromStdString(exports.file("range.png")))),
                      Variant::FromBool(true));
            EXPECT_EQ(param(save, "EndFrame", Variant::FromI4(2)), Variant::FromBool(true));
            EXPECT_EQ(call(save, "Save", orvia::DISPATCH_METHOD), Variant::FromBool(true));
            for (const char* name : {"range0000.png", "range0001.png", "range0002.png"})
                EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(exports.file(name)))) << name;
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(exports.file("range0003.png"))));
            // Frames 0 to 2 as a QuickTime movie: three samples of the
            // Animation codec, written through the process's QuickTime.
            const QString movie = QString::fromStdString(exports.file("range.mov"));
            EXPECT_EQ(param(save, "Filename", Variant::FromString(movie)), Variant::FromBool(true));
            EXPECT_EQ(call(save, "Save", orvia::DISPATCH_METHOD), Variant::FromBool(true));
            {
                orvia::qt::CQuickTimeInterface* quickTime = orvia::Service<orvia::qt::CQuickTimeInterface>();
                ASSERT_NE(quickTime, nullptr);
                orvia::qt::CQuickTime read(*quickTime, movie.toStdU16String());
                EXPECT_EQ(read.GetOpenResult(), 1);
                EXPECT_EQ(read.GetSampleCount(), 3u);
                uint32_t codec = 0;
                read.Decoder().GetCodecTag(&codec);
                EXPECT_TRUE(codec == orvia::qt::FourCharCode("rle ") || codec == 0x20656C72u) << codec;
            }
            // The memory diagnostics: every QuickTime movie reloaded, the threshold stored.
            EXPECT_EQ(call(root, "MemoryDiagnostic", orvia::DISPATCH_METHOD, {Variant::FromI4(2), Variant()}),
                      Variant::FromBool(true));
            EXPECT_EQ(call(root, "MemoryDiagnostic", orvia::DISPATCH_METHOD,
                           {Variant::FromI4(3), Variant::FromI4(268435456)}),
                      Variant::FromBool(true));
            EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetValue(QStringLiteral("QuickTime"), QStringLiteral("Threshold"))->number,
                      268435456u);
            EXPECT_EQ(param(save, "Filename", Variant::FromString(still)), Variant::FromBool(true));
            EXPECT_EQ(param(save, "EndFrame", Variant::FromI4(0)), Variant::FromBool(true));
            EXPECT_EQ(call(save, "Save", orvia::DISPATCH_METHOD), Variant::FromBool(true));
            EXPECT_EQ(param(save, "ImageWidth", Variant::FromI4(17)), Variant::FromBool(true));
            EXPECT_EQ(call(save, "Save", orvia::DISPATCH_METHOD), Variant::FromBool(false))
                << "the export draws at the output's own size";
            save->Release();
            orvia::CDispatchObject* last
                = orvia::DispatchOf(call(canvas, "ActiveFileSave", orvia::DISPATCH_METHOD, {Variant::FromI4(1)}));
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(call(last, "GetParam", orvia::DISPATCH_METHOD, {Variant::FromString(QStringLiteral("Filename"))}),
                      Variant::FromString(still));
            last->Release();
        }

        orvia::CFrameBuffer* shownBuffer = App().GetCanvasView()->GetFrameBuffer();
        call(canvas, "Field", orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(2)});
        EXPECT_EQ(shownBuffer->GetFieldWord(), 2);
        EXPECT_EQ(call(canvas, "Field", orvia::DISPATCH_PROPERTYGET), Variant::FromI4(2));
        call(canvas, "Field", orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(0)});
        CSceneGraph* scene = App().GetTimelineDoc()->GetCurrentScene();
        EXPECT_EQ(call(canvas, "FrameCount", orvia::DISPATCH_PROPERTYGET),
                  Variant::FromI4(scene ? scene->GetMaxEndFrame() : 0));
        // The message 4242 saved above: the file the document wrote last.
        EXPECT_EQ(call(canvas, "CurrentMessage", orvia::DISPATCH_PROPERTYGET).String(),
                  QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder()) + QStringLiteral("/00004242.orv"));

        const float rate = frame->GetFramesPerSecond();
        call(root, "FrameRate", orvia::DISPATCH_PROPERTYPUT, {Variant::FromR4(25.0f)});
        EXPECT_FLOAT_EQ(frame->GetFramesPerSecond(), 25.0f);
        EXPECT_DOUBLE_EQ(App().GetCanvasView()->GetFrameRate(), 25.0);
        EXPECT_EQ(call(root, "FrameRate", orvia::DISPATCH_PROPERTYGET), Variant::FromR4(25.0f));
        call(root, "FrameRate", orvia::DISPATCH_PROPERTYPUT, {Variant::FromR4(rate)});

        // Record writes the active canvas's document as its numbered
        // message and sets the message-reset flag; AltRecord writes it under
        // its alternate name, the document's display name.
        {
            CTimelineDoc* recording = App().GetTimelineDoc();
            const QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
            const QString numbered = folder + QStringLiteral("/00004343.orv");
            const QString alternate = folder + QStringLiteral("/alternate.orv");
            QFile::remove(numbered);
            QFile::remove(alternate);
            call(root, "MessageReset", orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(false)});
            recording->SetMessageNumber(4343);
            call(root, "Record", orvia::DISPATCH_METHOD);
            EXPECT_TRUE(QFileInfo::exists(numbered));
            EXPECT_EQ(call(root, "MessageReset", orvia::DISPATCH_PROPERTYGET), Variant::FromBool(true));
            recording->SetDisplayName(alternate);
            call(root, "AltRecord", orvia::DISPATCH_METHOD);
            EXPECT_TRUE(QFileInfo::exists(alternate));
        }
        // The message counter's text colour, a red 0x0000FF as the colour
        // records keep it, on the canvas frame's number field.
        call(root, "SetProperty", orvia::DISPATCH_METHOD,
             {Variant::FromString(QStringLiteral("themes.msgcounter.text")), Variant::FromI4(0x0000FF)});
        EXPECT_EQ(window->GetChildFrame()->MessageNumberField()->palette().color(QPalette::Text), QColor(255, 0, 0));
        {
            // A controlling client sizes the canvas it embeds: the canvas
            // format, and the canvas frame around a view of the size asked.
            const QSize format = window->GetCanvasSize();
            call(root, "BasicModeSize", orvia::DISPATCH_METHOD,
                 {Variant::FromI4(400), Variant::FromI4(300), Variant::FromI4(format.width()),
                  Variant::FromI4(format.height()), Variant::FromR8(1.09372)});
            EXPECT_EQ(App().GetCanvasView()->size(), QSize(400, 300));
            EXPECT_EQ(window->GetCanvasSize(), format);
            EXPECT_DOUBLE_EQ(frame->GetCanvasStandard().GetPixelAspect(), 1.0937) << "kept to four places";
            call(root, "BasicModeSize", orvia::DISPATCH_METHOD,
                 {Variant::FromI4(500), Variant::FromI4(320), Variant::FromI4(format.width()),
                  Variant::FromI4(format.height()), Variant::FromString(QStringLiteral("1.5"))});
            EXPECT_EQ(App().GetCanvasView()->size(), QSize(500, 320));
            EXPECT_DOUBLE_EQ(frame->GetCanvasStandard().GetPixelAspect(), 1.0937) << "a text is no pixel aspect";
            // Advanced mode without a back picture still renders the canvas once.
            const int32_t renders = App().GetCanvasView()->GetRenderCount();
            call(root, "RunAdvancedMode", orvia::DISPATCH_METHOD, {Variant::FromString(QString())});
            EXPECT_EQ(call(root, "AdvancedMode", orvia::DISPATCH_PROPERTYGET), Variant::FromBool(true));
            EXPECT_GT(App().GetCanvasView()->GetRenderCount(), renders);
        }
        canvas->Release();
        root->Release();
    }

    // A 3D template in the canvas's scene makes its character nodes through
    // the canvas view; the node of a letter a new text no longer has stays
    // until the view hears its release message on its own thread, then
    // leaves the scene, and the template's node is held only meanwhile.
    {
        ASSERT_NE(orvia::Service<orvia::ITemplateCanvasView>(), nullptr) << "installed with the canvas view";
        CSceneGraph* scene = App().GetTimelineDoc()->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* textTemplate = new C3DTemplate;
        auto* templateNode = new CNode(textTemplate, scene, true);
        ASSERT_GE(scene->AddLink(templateNode, nullptr, -1, true), 0);
        const auto childCount = [templateNode] {
            int count = 0;
            for (CNode* child = templateNode->GetNextChild(nullptr); child; child = templateNode->GetNextChild(child))
                ++count;
            return count;
        };
        CMfcglView::FlushMessages();
        ASSERT_EQ(textTemplate->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 Hx}"), orvia::S_OK);
        CMfcglView::FlushMessages();
        const int lettersBefore = childCount();
        ASSERT_GE(lettersBefore, 2);
        const int32_t referencesBefore = templateNode->GetRefCount();
        ASSERT_EQ(textTemplate->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 Hy}"), orvia::S_OK);
        EXPECT_GT(childCount(), lettersBefore) << "the dropped nodes wait for the view";
        EXPECT_EQ(templateNode->GetRefCount(), referencesBefore + 1) << "the template's node is held meanwhile";
        CMfcglView::FlushMessages();
        EXPECT_EQ(childCount(), lettersBefore);
        EXPECT_EQ(templateNode->GetRefCount(), referencesBefore);
        scene->RemoveNode(templateNode, true, false);
    }

    EXPECT_EQ(EndProgram(), 0);
    EXPECT_GE(Log().Count("FB", "FB0: GL resources released"), 1u) << "before the canvas view went";
    EXPECT_EQ(prompts.Prompt(orvia::PromptRequest::FromType(QStringLiteral("After the window"), orvia::MB_OK)),
              orvia::IDOK)
        << "no box once the main window has gone";
}

} // namespace
