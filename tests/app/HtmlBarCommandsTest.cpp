// The HTML browse tools' buttons in the running program (with its windows,
// off screen): back, forward, refresh and view source run on the HTML
// browser view of the active child window, enabled by that view's state
// (stop only while a page loads, the address box with "View HTML Source");
// with the canvas active they are all disabled and do nothing. The menus
// open with their Alt keys.

#include "app/OrviaApp.h"
#include "core/preferences/Preferences.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/html/HTMLBrowserDoc.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "plugins/html/HTMLBrowserView.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace html_bar_commands_test {

using orvia::plugins::CHTMLBrowserDoc;
using orvia::plugins::CHTMLBrowserTemplate;

void WritePage(const QString& path, const QString& title)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(title).toUtf8());
}

QAction* BarButton(QToolBar& bar, uint32_t command)
{
    for (QAction* action : bar.actions()) {
        if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == command)
            return action;
    }
    return nullptr;
}

TEST(OrviaAppHtmlBar, TheButtonsRunOnTheActiveHtmlViewAndFollowItsState)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    CHTMLBrowserTemplate* pages = orvia::Service<CHTMLBrowserTemplate>();
    ASSERT_NE(pages, nullptr);

    // The bar: the address box, then back and forward, stop and refresh,
    // view source, each group after a separator.
    QToolBar* bar = window->GetToolBar(orvia::cmd::ID_VIEW_HTML_BAR);
    ASSERT_NE(bar, nullptr);
    const std::vector<uint32_t> order = {orvia::cmd::ID_HTML_GO_BACK, orvia::cmd::ID_HTML_GO_FORWARD, 0,
                                         orvia::cmd::ID_HTML_STOP,    orvia::cmd::ID_HTML_REFRESH,    0,
                                         orvia::cmd::ID_HTML_VIEW_SOURCE};
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 9);
    auto* box = bar->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(bar->widgetForAction(actions[0]), box) << "the address box comes first";
    EXPECT_TRUE(actions[1]->isSeparator());
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        if (order[i] == 0)
            EXPECT_TRUE(actions[static_cast<int>(i) + 2]->isSeparator());
        else
            EXPECT_EQ(actions[static_cast<int>(i) + 2]->data().toUInt(), order[i]);
    }

    // Two pages of the message folder, one after the other in one view.
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    ASSERT_NE(preferences, nullptr);
    const QString folder = preferences->GetAssetPath(orvia::AssetKind::Messages);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString weather = folder + QStringLiteral("/weather.htm");
    const QString sport = folder + QStringLiteral("/sport.htm");
    WritePage(weather, QStringLiteral("Weather"));
    WritePage(sport, QStringLiteral("Sport"));
    CHTMLBrowserDoc* document = pages->OpenDocumentFile(weather);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->NavigateTo(sport));
    QMdiArea* area = window->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    area->setActiveSubWindow(document->GetFrame());
    const auto view = [document] { return document->GetView()->CurrentAddress(); };

    window->OnIdleUpdate();
    for (uint32_t command : {orvia::cmd::ID_HTML_GO_BACK, orvia::cmd::ID_HTML_GO_FORWARD, orvia::cmd::ID_HTML_REFRESH,
                             orvia::cmd::ID_HTML_VIEW_SOURCE}) {
        SCOPED_TRACE(command);
        ASSERT_NE(BarButton(*bar, command), nullptr);
        EXPECT_TRUE(BarButton(*bar, command)->isEnabled());
    }
    EXPECT_FALSE(BarButton(*bar, orvia::cmd::ID_HTML_STOP)->isEnabled()) << "nothing is loading";
    EXPECT_TRUE(box->isEnabled());

    BarButton(*bar, orvia::cmd::ID_HTML_GO_BACK)->trigger();
    EXPECT_EQ(view(), QUrl::fromLocalFile(weather).toString());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Weather"));
    BarButton(*bar, orvia::cmd::ID_HTML_GO_FORWARD)->trigger();
    EXPECT_EQ(view(), QUrl::fromLocalFile(sport).toString());
    WritePage(sport, QStringLiteral("Sport Late"));
    BarButton(*bar, orvia::cmd::ID_HTML_REFRESH)->trigger();
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Sport Late"));
    BarButton(*bar, orvia::cmd::ID_HTML_VIEW_SOURCE)->trigger();
    auto* source = document->GetView()->findChild<QPlainTextEdit*>(QStringLiteral("HtmlSource"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->toPlainText().contains(QStringLiteral("<title>Sport Late</title>")));
    delete source;

    // With the canvas the active child, the buttons and the box are off and
    // the commands reach no view.
    QMdiSubWindow* canvas = window->GetCanvasFrame();
    if (canvas) {
        area->setActiveSubWindow(canvas);
        window->OnIdleUpdate();
        for (uint32_t command : {orvia::cmd::ID_HTML_GO_BACK, orvia::cmd::ID_HTML_GO_FORWARD, orvia::cmd::ID_HTML_STOP,
                                 orvia::cmd::ID_HTML_REFRESH, orvia::cmd::ID_HTML_VIEW_SOURCE}) {
            SCOPED_TRACE(command);
            EXPECT_FALSE(BarButton(*bar, command)->isEnabled());
        }
        EXPECT_FALSE(box->isEnabled());
        window->OnCommand(orvia::cmd::ID_HTML_GO_BACK);
        EXPECT_EQ(view(), QUrl::fromLocalFile(sport).toString());
    }

    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Each menu's title in the running program marks its Alt key ("&File",
// "&Edit" ...): Alt and that letter opens the menu (the program's key
// routing lets it through).
TEST(OrviaAppMenuKeys, AltAndTheMarkedLetterOpensEachMenu)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    int menus = 0;
    for (QAction* title : window->menuBar()->actions()) {
        QMenu* menu = title->menu();
        if (!menu || !title->isVisible())
            continue;
        SCOPED_TRACE(menu->title().toStdString());
        const QKeySequence mnemonic = QKeySequence::mnemonic(menu->title());
        ASSERT_EQ(mnemonic.count(), 1) << "the title marks a letter";
        QTest::keyClick(window, mnemonic[0].key(), Qt::AltModifier);
        EXPECT_TRUE(menu->isVisible());
        // Closed again, the main window takes the keys once more.
        menu->hide();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ++menus;
    }
    EXPECT_GE(menus, 5);

    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace html_bar_commands_test
