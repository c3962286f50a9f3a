// The main window's command routing and update table, on Qt's offscreen
// platform: a command of the canvas view's own goes to the view before the
// window's other handlers; the Window menu's macro items follow the macro
// engine (checked by its state, gone without it); the HTML browser item
// opens the browser's window and is checked while it shows; "Import from
// &Still Store" runs the still store's import over the canvas; under "FORCE
// ENGLISH IN UI" an Alt key is the US layout's key (Qt's own shortcut
// match refused first), to the canvas view and to the menu's mnemonics; and
// an input-language change reaches the text edit page and the shown
// conditional-transition dialog.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "ui/KeyRouter.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/ports/ShotBoxDisplay.h"
#include "ui/ports/StillStoreImport.h"
#include "ui/texttools/TextEditPropPage.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A macro engine's display: its two states.
class CommandsShotBox : public orvia::ui::IShotBoxDisplay
{
public:
    bool IsMacroEngineAvailable() const override { return true; }
    bool IsShotBoxShown() const override { return shown; }
    void ShowShotBox(bool show) override { shown = show; }
    bool GetSecondDisplayOption() const override { return second; }
    void SetSecondDisplayOption(bool on) override { second = on; }
    bool AreMacrosEnabled() const override { return enabled; }
    void SetMacrosEnabled(bool on) override { enabled = on; }
    bool MayCloseProgram() override { return true; }
    void SaveShotBoxLayout() override {}
    void ReloadShotBoxLayout() override {}
    bool shown = false;
    bool second = true;
    bool enabled = true;
};

class CommandsStillStore : public orvia::ui::IStillStoreImport
{
public:
    int RunFtpImport(CMfcglView* view) override
    {
        canvases.push_back(view);
        return 1;
    }
    std::vector<CMfcglView*> canvases;
};

class CommandsTransitions : public orvia::ui::IConditionalTransitions
{
public:
    QWidget* TransitionDialog() override { return &dialog; }
    bool CreateTransitionDialog(QWidget*) override { return true; }
    QWidget dialog;
};

// Counts the input-language changes a window is told of.
class CommandsLanguageSpy : public QObject
{
public:
    int changes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyboardLayoutChange)
            ++changes;
        return false;
    }
};

// The state of the menu's item of `command` once the menu has opened
// (null: the item is not in the menu).
QAction* CommandsMenuItem(QMenu* menu, uint32_t command)
{
    Q_EMIT menu->aboutToShow();
    for (QAction* item : menu->actions()) {
        if (item->data().isValid() && item->data().toUInt() == command)
            return item;
    }
    return nullptr;
}

// A key as the window system delivers it: Qt first asks the focus widget
// whether it overrides the shortcuts (answered), then the press.
bool CommandsPressAsTheWindowSystem(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                    quint32 scanCode)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(widget, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(widget, &release);
    return override.isAccepted();
}

TEST(MainFrameCommands, CanvasViewFirstTheUpdateTableAndTheUsLayoutsAltKeys)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    orvia::CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(window, nullptr);
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: no canvas view";
    QMenu* windowMenu = window->GetMenuBar()->WindowMenu();

    // A command of the view's own table goes to the view at once; one of
    // the window's own does not reach the view.
    const int32_t viewCommands = view->GetCommandCount();
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_SHOW_PATH));
    EXPECT_EQ(view->GetLastCommand(), orvia::cmd::ID_SHOW_PATH);
    EXPECT_EQ(view->GetCommandCount(), viewCommands + 1);
    const bool guides = frame->Preferences().IsOn(orvia::PrefInt::ShowSelectionGuides);
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_SHOW_SELECTION_GUIDES));
    EXPECT_NE(frame->Preferences().IsOn(orvia::PrefInt::ShowSelectionGuides), guides);
    EXPECT_EQ(window->IsCommandChecked(orvia::cmd::ID_SHOW_SELECTION_GUIDES), !guides);
    EXPECT_EQ(view->GetCommandCount(), viewCommands + 1);

    // The macro items with the engine: checked by its states, and choosing
    // one inverts its state; without the engine they leave the menu.
    {
        CommandsShotBox macros;
        orvia::ScopedService<orvia::ui::IShotBoxDisplay> installed(&macros);
        QAction* shotBox = CommandsMenuItem(windowMenu, orvia::cmd::ID_WINDOW_MACROS);
        QAction* second = CommandsMenuItem(windowMenu, orvia::cmd::ID_MACRO_SECOND_DISPLAY);
        ASSERT_NE(shotBox, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(shotBox->isChecked());
        EXPECT_TRUE(second->isChecked());
        EXPECT_TRUE(window->GetMenuBar()->Choose(windowMenu, orvia::cmd::ID_WINDOW_MACROS));
        EXPECT_TRUE(window->GetMenuBar()->Choose(windowMenu, orvia::cmd::ID_MACRO_SECOND_DISPLAY));
        EXPECT_TRUE(macros.shown);
        EXPECT_FALSE(macros.second);
        EXPECT_TRUE(CommandsMenuItem(windowMenu, orvia::cmd::ID_WINDOW_MACROS)->isChecked());
        // Macros switched off and on again, the check mark following.
        ASSERT_NE(CommandsMenuItem(windowMenu, orvia::cmd::ID_MACROS_ENABLED), nullptr);
        EXPECT_TRUE(CommandsMenuItem(windowMenu, orvia::cmd::ID_MACROS_ENABLED)->isChecked());
        EXPECT_TRUE(window->GetMenuBar()->Choose(windowMenu, orvia::cmd::ID_MACROS_ENABLED));
        EXPECT_FALSE(macros.enabled);
        EXPECT_FALSE(CommandsMenuItem(windowMenu, orvia::cmd::ID_MACROS_ENABLED)->isChecked());
        EXPECT_TRUE(window->GetMenuBar()->Choose(windowMenu, orvia::cmd::ID_MACROS_ENABLED));
        EXPECT_TRUE(macros.enabled);
    }
    {
        // Without the macro engine's display the items leave the menu.
        orvia::ScopedService<orvia::ui::IShotBoxDisplay> none(nullptr);
        EXPECT_EQ(CommandsMenuItem(windowMenu, orvia::cmd::ID_WINDOW_MACROS), nullptr);
        EXPECT_EQ(CommandsMenuItem(windowMenu, orvia::cmd::ID_MACRO_SECOND_DISPLAY), nullptr);
        EXPECT_EQ(CommandsMenuItem(windowMenu, orvia::cmd::ID_MACROS_ENABLED), nullptr);
    }

    // The HTML browser's window, opened from the menu, checks its item.
    QAction* browser = CommandsMenuItem(windowMenu, orvia::cmd::ID_HTML_BROWSER_WINDOW);
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->isChecked());
    EXPECT_TRUE(window->GetMenuBar()->Choose(windowMenu, orvia::cmd::ID_HTML_BROWSER_WINDOW));
    QApplication::processEvents();
    EXPECT_TRUE(CommandsMenuItem(windowMenu, orvia::cmd::ID_HTML_BROWSER_WINDOW)->isChecked());

    // "Import from &Still Store" over the canvas view.
    CommandsStillStore stills;
    {
        orvia::ScopedService<orvia::ui::IStillStoreImport> installed(&stills);
        EXPECT_TRUE(window->GetMenuBar()->Choose(window->GetMenuBar()->FileMenu(), orvia::cmd::ID_IMPORT_FROM_STILL_STORE));
    }
    EXPECT_EQ(stills.canvases, std::vector<CMfcglView*>{view});
    {
        orvia::ScopedService<orvia::ui::IStillStoreImport> none(nullptr);
        EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_IMPORT_FROM_STILL_STORE)) << "answered without the still store";
    }

    // Alt keys under "FORCE ENGLISH IN UI" on the French layout. In a box:
    // the key that types z there is the US layout's W (X key code 25), and
    // Alt with it opens the Window menu; Qt was told not to match it.
    ASSERT_NE(app.GetKeyRouter(), nullptr);
    orvia::CKeyRouter& router = *app.GetKeyRouter();
    auto* box = new QLineEdit(window);
    frame->Preferences().Set(orvia::PrefInt::ForceEnglishInUi, 1);
    frame->SetActiveKeyboardLayout(QStringLiteral("fr"));
    EXPECT_TRUE(CommandsPressAsTheWindowSystem(box, Qt::Key_Z, Qt::AltModifier, QStringLiteral("z"), 25));
    EXPECT_EQ(router.GetAltRemappedCount(), 1);
    ASSERT_NE(window->GetMenuBar()->activeAction(), nullptr);
    EXPECT_EQ(window->GetMenuBar()->activeAction()->menu(), windowMenu);
    windowMenu->hide();
    window->GetMenuBar()->setActiveAction(nullptr);
    // A key the US layout has there too stays with Qt.
    EXPECT_FALSE(CommandsPressAsTheWindowSystem(box, Qt::Key_L, Qt::AltModifier, QStringLiteral("l"), 46));
    EXPECT_EQ(router.GetAltRemappedCount(), 1);
    // In the canvas view: the key that types ":" there is the US layout's
    // "." (X key code 60), and Alt+. steps to the next row tab.
    EXPECT_TRUE(CommandsPressAsTheWindowSystem(view, Qt::Key_Colon, Qt::AltModifier, QStringLiteral(":"), 60));
    EXPECT_EQ(view->GetLastCommand(), orvia::cmd::ID_NEXT_ROW_TAB);
    // With the preference off the layout's key stays.
    frame->Preferences().Set(orvia::PrefInt::ForceEnglishInUi, 0);
    EXPECT_FALSE(CommandsPressAsTheWindowSystem(box, Qt::Key_Z, Qt::AltModifier, QStringLiteral("z"), 25));
    EXPECT_EQ(router.GetAltRemappedCount(), 2);
    frame->SetActiveKeyboardLayout(QStringLiteral("us"));

    // The input-language change reaches the text edit page and the
    // conditional-transition dialog while it shows.
    orvia::ui::CTextEditPropPage* page = orvia::ui::CTextEditPropPage::GetActive();
    ASSERT_NE(page, nullptr);
    CommandsLanguageSpy pageSpy;
    page->installEventFilter(&pageSpy);
    CommandsTransitions transitions;
    CommandsLanguageSpy dialogSpy;
    transitions.dialog.installEventFilter(&dialogSpy);
    orvia::ScopedService<orvia::ui::IConditionalTransitions> installed(&transitions);
    Q_EMIT QGuiApplication::inputMethod()->localeChanged();
    QApplication::processEvents();
    EXPECT_EQ(pageSpy.changes, 1);
    EXPECT_EQ(dialogSpy.changes, 0) << "the dialog does not show";
    transitions.dialog.show();
    Q_EMIT QGuiApplication::inputMethod()->localeChanged();
    QApplication::processEvents();
    EXPECT_EQ(pageSpy.changes, 2);
    EXPECT_EQ(dialogSpy.changes, 1);
    transitions.dialog.hide();
    page->removeEventFilter(&pageSpy);

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
