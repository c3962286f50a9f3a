// The main window's menu bar: the File menu's recent files (numbered,
// relative to the current folder, shortened, "&" shown) run their commands
// through the window as the application's open-by-name commands; the items
// follow the same enabling as the buttons and keys (an undo with nothing to
// take back is greyed in the menu, on the bar and for its key); the Window
// menu lists the open child windows, the active one checked, and activates
// the one chosen; Exit closes the window.

#include "ui/MainMenuBar.h"

#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"
#include "ui/ports/HtmlBrowser.h"
#include "ui/ports/PluginCommandNames.h"
#include "ui/ports/PluginMenuItems.h"
#include "platform/services/ServiceSlot.h"
#include "ui/accel/FrameAccelerators.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MainMenuBarTexts, RecentFilesAreNumberedRelativeShortenedAndShowTheirAmpersands)
{
    const struct
    {
        int position;
        const char* path;
        const char* folder;
        const char* text;
    } cases[] = {
        {0, "/media/messages/00000042.orv", "/media/messages", "&1 00000042.orv"},
        {8, "/media/messages/00000042.orv", "/media", "&9 /media/messages/00000042.orv"},
        {0, "/Media/Messages/00000042.orv", "/media/messages", "&1 00000042.orv"},
        {9, "/media/a.orv", "/media", "1&0 a.orv"},
        {10, "/media/a.orv", "/media", "11 a.orv"},
        {15, "/media/a.orv", "/media", "16 a.orv"},
        {1, "/elsewhere/b.orv", "/media", "&2 /elsewhere/b.orv"},
        {0, "/media/Tom & Jerry.orv", "/media", "&1 Tom && Jerry.orv"},
        {0, "/very/long/folder/names/that/go/on/title.orv", "", "&1 /.../that/go/on/title.orv"},
        {0, "/very/long/folder/names/that/go/on/title_of_twenty_two.orv", "", "&1 /.../title_of_twenty_two.orv"},
        {0, "/a/b/a_file_name_much_longer_than_thirty.orv", "", "&1 a_file_name_much_longer_than_thirty.orv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMainMenuBar::RecentFileText(c.position, QString::fromUtf8(c.path), QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.text))
            << c.path;
}

// An edit that counts its undos.
class MenuCountedUndo : public CUndoEvent
{
public:
    explicit MenuCountedUndo(int& undone) : m_undone(undone) {}
    bool Undo() override
    {
        ++m_undone;
        return true;
    }
    bool Redo() override { return true; }

private:
    int& m_undone;
};

class MainMenuBarOfTheWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Recent File List"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_window = std::make_unique<CMainFrameWnd>(m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_window->SetApplicationCommands([this](uint32_t command) {
            m_commands.push_back(command);
            return true;
        });
        m_menus = m_window->GetMenuBar();
        ASSERT_NE(m_menus, nullptr);
        ASSERT_EQ(m_window->menuBar(), m_menus);
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DetachDocument();
        m_window.reset();
    }

    void OpenCanvas()
    {
        m_view = new CMfcglView(&m_document);
        m_window->AddCanvasView(m_view);
    }

    static QStringList Texts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    static QAction* Item(const QMenu* menu, uint32_t command)
    {
        for (QAction* action : menu->actions()) {
            if (action->data().isValid() && action->data().toUInt() == command)
                return action;
        }
        return nullptr;
    }

    orvia::CMainFrame m_core;
    CTimelineDoc m_document;
    CMfcglView* m_view = nullptr;
    std::unique_ptr<CMainFrameWnd> m_window;
    CMainMenuBar* m_menus = nullptr;
    std::vector<uint32_t> m_commands;
};

TEST_F(MainMenuBarOfTheWindow, TheFileMenuListsTheCanvasDocumentsRecentFilesAndOpensThemByCommand)
{
    QMenu* file = m_menus->FileMenu();
    m_menus->UpdateMenu(file);
    EXPECT_EQ(Texts(file), (QStringList{"&New", "New &Canvas", "&Open...", "-", "&Save", "Save &As...", "&Record Message", "Message Info...",
                                        "-", "Export &Nodes...", "Import N&odes...", "-", "&Export to Clip Server", "I&mport from Clip Server",
                                        "Import from &Still Store", "Export to S&till Store", "Export &To Varanox!",
                                        "Import from &Varanox!", "-", "Recent File", "-", "E&xit"}))
        << "without a canvas document a greyed item stands in the list's place";
    EXPECT_FALSE(file->actions().at(19)->isEnabled());

    OpenCanvas();
    const QString folder = QDir::currentPath();
    m_document.RecentFiles().Add(folder + QStringLiteral("/00000001.orv"));
    m_document.RecentFiles().Add(folder + QStringLiteral("/00000002.orv"));
    m_menus->UpdateMenu(file);
    EXPECT_EQ(Texts(file), (QStringList{"&New", "New &Canvas", "&Open...", "-", "&Save", "Save &As...", "&Record Message", "Message Info...",
                                        "-", "Export &Nodes...", "Import N&odes...", "-", "&Export to Clip Server", "I&mport from Clip Server",
                                        "Import from &Still Store", "Export to S&till Store", "Export &To Varanox!",
                                        "Import from &Varanox!", "-", "&1 00000002.orv", "&2 00000001.orv", "-",
                                        "E&xit"}));
    // The second file is the second recent-file command, which the
    // application opens by name.
    EXPECT_TRUE(m_menus->Choose(file, orvia::cmd::ID_FILE_MRU_FIRST + 1));
    EXPECT_EQ(m_commands, (std::vector<uint32_t>{orvia::cmd::ID_FILE_MRU_FIRST + 1}));
    EXPECT_TRUE(m_menus->Choose(file, orvia::cmd::ID_FILE_OPEN));
    EXPECT_EQ(m_commands.back(), orvia::cmd::ID_FILE_OPEN);
    // A file that drops out of the list drops out of the menu.
    m_document.RecentFiles().Remove(0);
    m_menus->UpdateMenu(file);
    EXPECT_EQ(Texts(file).mid(19, 2), (QStringList{"&1 00000001.orv", "-"}));
    EXPECT_FALSE(m_menus->Choose(file, orvia::cmd::ID_FILE_MRU_FIRST + 1)) << "no second item now";
}

TEST_F(MainMenuBarOfTheWindow, AnUndoWithNothingToTakeBackIsGreyedInTheMenuOnTheBarAndForItsKey)
{
    OpenCanvas();
    QMenu* edit = m_menus->EditMenu();
    QAction* button = nullptr;
    for (QAction* action : m_window->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR)->actions())
        button = action->data().toUInt() == 57643 ? action : button;
    ASSERT_NE(button, nullptr);

    EXPECT_FALSE(m_menus->Choose(edit, 57643)) << "nothing to undo";
    EXPECT_FALSE(Item(edit, 57643)->isEnabled());
    EXPECT_FALSE(Item(edit, 32943)->isEnabled()) << "nor an undo list";
    m_window->UpdateCommandStates();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(m_window->IsCommandRunnable(57643));
    const int32_t refused = m_window->GetAccelerators()->GetRefusedCount();
    QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(m_window.get(), &ctrlZ);
    EXPECT_EQ(m_window->GetAccelerators()->GetRefusedCount(), refused + 1) << "Ctrl+Z runs nothing";

    int undone = 0;
    m_document.GetUndoList().Add(new MenuCountedUndo(undone));
    EXPECT_TRUE(m_menus->Choose(edit, 57643));
    EXPECT_EQ(undone, 1) << "the canvas document's undo ran";
    m_window->UpdateCommandStates();
    EXPECT_FALSE(button->isEnabled()) << "taken back: nothing left";
    m_menus->UpdateMenu(edit);
    EXPECT_TRUE(Item(edit, 57644)->isEnabled()) << "and now something to redo";
}

TEST_F(MainMenuBarOfTheWindow, GlobalKeyframesAndFullScreenAreCheckedWhileOn)
{
    QMenu* edit = m_menus->EditMenu();
    EXPECT_FALSE(m_menus->Choose(edit, orvia::cmd::ID_GLOBAL_KEYFRAMES)) << "no canvas document";
    OpenCanvas();
    EXPECT_TRUE(m_menus->Choose(edit, orvia::cmd::ID_GLOBAL_KEYFRAMES));
    EXPECT_TRUE(m_document.IsGlobalKeyframes());
    m_menus->UpdateMenu(edit);
    EXPECT_TRUE(Item(edit, orvia::cmd::ID_GLOBAL_KEYFRAMES)->isChecked());
    EXPECT_TRUE(m_menus->Choose(edit, orvia::cmd::ID_GLOBAL_KEYFRAMES));
    EXPECT_FALSE(m_document.IsGlobalKeyframes());
    m_menus->UpdateMenu(edit);
    EXPECT_FALSE(Item(edit, orvia::cmd::ID_GLOBAL_KEYFRAMES)->isChecked());

    QMenu* windows = m_menus->WindowMenu();
    EXPECT_TRUE(m_menus->Choose(windows, orvia::cmd::ID_FULL_SCREEN));
    EXPECT_TRUE(m_window->IsFullScreen());
    m_menus->UpdateMenu(windows);
    EXPECT_TRUE(Item(windows, orvia::cmd::ID_FULL_SCREEN)->isChecked());
    EXPECT_TRUE(m_menus->Choose(windows, orvia::cmd::ID_FULL_SCREEN));
    EXPECT_FALSE(m_window->IsFullScreen());
}

TEST_F(MainMenuBarOfTheWindow, TheWindowMenuListsTheOpenChildWindowsAndActivatesTheOneChosen)
{
    m_window->show();
    QWidget* first = new QWidget;
    first->setWindowTitle(QStringLiteral("Scene Tree"));
    QWidget* second = new QWidget;
    second->setWindowTitle(QStringLiteral("Clips & Stills"));
    QMdiSubWindow* one = m_window->AddHidingChildWindow(first);
    QMdiSubWindow* two = m_window->AddHidingChildWindow(second);
    one->show();
    two->show();
    QMdiArea* area = one->mdiArea();
    ASSERT_NE(area, nullptr);
    area->setActiveSubWindow(two);
    QMenu* windows = m_menus->WindowMenu();
    m_menus->UpdateMenu(windows);
    // (Without the macro engine its two items are gone.)
    EXPECT_EQ(Texts(windows),
              (QStringList{"&Full Screen", "&Timeline", "Scene &Graph", "Scene T&ree", "&Key Frame", "&Browsers",
                           "&New Browser", "&Canvases", "SD &Mixer", "New &Playlist", "T&emplate Update\tAlt+T", "&HTML Browser", "-",
                           "Reset Window &Layout", "-", "&1 Scene Tree", "&2 Clips && Stills"}));
    EXPECT_FALSE(windows->actions().at(15)->isChecked());
    EXPECT_TRUE(windows->actions().at(16)->isChecked()) << "the active child window";
    windows->actions().at(15)->trigger();
    EXPECT_EQ(area->activeSubWindow(), one);

    // A hidden child window is not listed.
    two->hide();
    m_menus->UpdateMenu(windows);
    EXPECT_EQ(Texts(windows), (QStringList{"&Full Screen", "&Timeline", "Scene &Graph", "Scene T&ree", "&Key Frame",
                                           "&Browsers", "&New Browser", "&Canvases", "SD &Mixer", "New &Playlist", "T&emplate Update\tAlt+T", "&HTML Browser",
                                           "-", "Reset Window &Layout", "-", "&1 Scene Tree"}));
}

TEST_F(MainMenuBarOfTheWindow, ExitClosesTheWindowAsItsCloseBoxDoes)
{
    m_window->show();
    ASSERT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_menus->Choose(m_menus->FileMenu(), orvia::cmd::ID_APP_EXIT));
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_commands.empty()) << "the window's own command";
    EXPECT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("Main Frame"))) << "saved as it closed";
}

// The plug-in host's names, as a fake of the service.
class NamedPluginCommands : public orvia::ui::IPluginCommandNames
{
public:
    QString MenuCommandOwner(uint32_t id) const override
    {
        return id == 33340 ? QStringLiteral("Weather") : QString();
    }
    QString ObjectCommandName(uint32_t id) const override
    {
        return id == 2331 ? QStringLiteral("Ticker") : QString();
    }
};

TEST_F(MainMenuBarOfTheWindow, CommandPromptsNamePluginsAndShowUncolouredWhileTheItemIsPointedAt)
{
    EXPECT_EQ(m_window->GetMessageString(33340), QString()) << "no plug-in host";
    EXPECT_EQ(m_window->GetMessageString(57643), QStringLiteral("Undo the last action"));
    {
        NamedPluginCommands names;
        orvia::ScopedService<orvia::ui::IPluginCommandNames> namesService(&names);
        const struct
        {
            uint32_t command;
            const char* prompt;
        } cases[] = {
            {33340, "Execute Weather plugin method specified"},
            {33341, ""},
            {33338, ""},
            {2331, "Access plugin-based Ticker"},
            {2332, ""},
            {57643, "Undo the last action"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(m_window->GetMessageString(c.command), QString::fromUtf8(c.prompt)) << c.command;
    }

    COrviaStatusBar* bar = m_window->GetStatusBar();
    const int32_t plain = bar->GetPaneTextColor(0);
    m_window->SetStatusText(0, QStringLiteral("Read failed"), 0x0000FF, true);
    ASSERT_NE(bar->GetPaneTextColor(0), plain);
    QMenu* edit = m_menus->EditMenu();
    Q_EMIT edit->hovered(Item(edit, 57643));
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Undo the last action"));
    EXPECT_EQ(bar->GetPaneTextColor(0), plain) << "the prompt is not coloured by the message before it";
    // A button's prompt shows the same way.
    m_window->SetStatusText(0, QStringLiteral("Saved"), 0x00C000, true);
    for (QAction* action : m_window->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR)->actions()) {
        if (action->data().toUInt() == 57643)
            Q_EMIT action->hovered();
    }
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Undo the last action"));
    // An item without a prompt leaves the pane as it is.
    Q_EMIT edit->hovered(Item(edit, 32943));
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Undo the last action"));
}

// The plug-in host's menu extensions, as a fake: a weather plug-in adds its
// item to the Edit menu once.
class WeatherMenuItems : public orvia::ui::IPluginMenuItems
{
public:
    void AddPluginMenuItems(QMenu& popup, const QString& title) override
    {
        titles.push_back(title);
        if (title == QStringLiteral("&Edit") && !added) {
            added = popup.addAction(QStringLiteral("Weather Report"));
            added->setData(33340u);
        }
    }
    std::vector<QString> titles;
    QAction* added = nullptr;
};

TEST_F(MainMenuBarOfTheWindow, EachMenuIsOfferedToThePluginsUnderItsTitleAsItOpens)
{
    m_menus->UpdateMenu(m_menus->EditMenu()); // no plug-in host: nothing to offer to
    WeatherMenuItems plugins;
    orvia::ScopedService<orvia::ui::IPluginMenuItems> service(&plugins);
    m_menus->UpdateMenu(m_menus->FileMenu());
    Q_EMIT m_menus->EditMenu()->aboutToShow(); // the menu opens
    const std::vector<QString> titles = {QStringLiteral("&File"), QStringLiteral("&Edit")};
    EXPECT_EQ(plugins.titles, titles);
    ASSERT_NE(plugins.added, nullptr);
    EXPECT_TRUE(m_menus->EditMenu()->actions().contains(plugins.added));
    EXPECT_TRUE(m_menus->Choose(m_menus->EditMenu(), 33340)) << "the plug-in's item is chosen as any other";
}

class PresentHtmlBrowser : public orvia::ui::IHtmlBrowser
{
public:
    bool Navigate(QMdiSubWindow*, const QString&) override { return false; }
    int32_t SaveViews() override { return 0; }
};

TEST_F(MainMenuBarOfTheWindow, TheItvEventWindowItemNeedsTheHtmlBrowserFeature)
{
    const auto addItem = [this] {
        QAction* item = m_menus->HelpMenu()->addAction(QStringLiteral("ITV Event Window"));
        item->setData(orvia::cmd::ID_ITV_EVENT_WINDOW);
        return item;
    };
    QToolBar* bar = m_window->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR);
    ASSERT_NE(bar, nullptr);
    QAction* button = bar->addAction(QStringLiteral("ITV"));
    button->setData(orvia::cmd::ID_ITV_EVENT_WINDOW);

    QAction* item = addItem();
    m_menus->UpdateMenu(m_menus->HelpMenu());
    EXPECT_FALSE(m_menus->HelpMenu()->actions().contains(item)) << "without the feature it leaves its menu";
    m_window->UpdateCommandStates();
    EXPECT_FALSE(button->isEnabled()) << "a button is disabled instead";

    PresentHtmlBrowser browser;
    orvia::ScopedService<orvia::ui::IHtmlBrowser> service(&browser);
    item = addItem();
    m_menus->UpdateMenu(m_menus->HelpMenu());
    EXPECT_TRUE(m_menus->HelpMenu()->actions().contains(item));
    EXPECT_TRUE(item->isEnabled());
    m_window->UpdateCommandStates();
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
