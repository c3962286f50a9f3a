// The browser's data sources in the running program: "Select/create
// data&base" creates a browser database on a throwaway PostgreSQL server,
// fills it from a desktop browser database file and takes it as the
// message source, whose messages the browser database then shows; the
// browser window's own selection takes it for the window's messages and
// images, and the source cannot be deleted while the window uses it; a 2D
// object's "&DB Link" lists a source's tables and fields and stores the
// field chosen.

#include "app/OrviaApp.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/datasources/DSNCreateDialog.h"
#include "assetbrowser/datasources/DSNCreateServerPage.h"
#include "assetbrowser/datasources/DSNSelectDialog.h"
#include "assetbrowser/dblink/DBLinkDialog.h"
#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/SearchCriteria.h"
#include "assetdb/ServerDatabase.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/DataSourceListCtrl.h"
#include "ui/MainFrameWnd.h"
#include "ui/dialogs/2DObjectDialog.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/properties/PropertyBars.h"
#include "views/MfcglView.h"
#include "views/ports/PropertyBar.h"

#include "support/AnsweringPresenter.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::test::CThrowawayPostgres;

// A desktop browser database with one message, registered as "Studio".
QString StudioFileWithAMessage(const orvia::test::CBrowserDbEnvironment& odbc)
{
    const QString file = odbc.File("Studio.db");
    EXPECT_TRUE(orvia::assetdb::CreateDesktopBrowserDatabase(file));
    EXPECT_TRUE(orvia::assetdb::RegisterDesktopDataSource(QStringLiteral("Studio"), file));
    orvia::assetdb::CBrowserMessageDatabase messages;
    EXPECT_TRUE(messages.Reconnect(QStringLiteral("Studio")));
    orvia::assetdb::MessageRecord record;
    record.messageNumber = 40;
    record.title = QStringLiteral("Election night");
    EXPECT_TRUE(messages.AddMessage(&record));
    orvia::assetdb::CBrowserDatabase raw;
    EXPECT_TRUE(raw.Reconnect(QStringLiteral("Studio")));
    EXPECT_TRUE(raw.Execute({QStringLiteral("CREATE TABLE Results (ID INTEGER, HomeTeam TEXT)"), {}}));
    return file;
}

TEST(OrviaAppDataSources, AServerDatabaseIsMadeFilledAndTakenAndAnObjectLinksAField)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::CBrowserDbEnvironment odbc;
    CThrowawayPostgres& server = CThrowawayPostgres::Instance();
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    const QString file = StudioFileWithAMessage(odbc);

    // Configuration > "Select/create data&base": "&Create New...", the
    // server page with its import, then the new source for messages.
    bool created = false;
    QTimer::singleShot(0, [&] {
        auto* select = dynamic_cast<orvia::assetbrowser::CDSNSelectDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        QTimer::singleShot(0, [&] {
            auto* create = dynamic_cast<orvia::assetbrowser::CDSNCreateDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(create, nullptr);
            orvia::assetbrowser::CDSNCreateServerPage* page = create->ServerPage();
            page->NameEdit()->setText(QStringLiteral("Election Server"));
            page->ServerEdit()->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
            page->UserEdit()->setText(QLatin1String(CThrowawayPostgres::kUser));
            page->PasswordEdit()->setText(QLatin1String(CThrowawayPostgres::kPassword));
            page->DatabaseEdit()->setText(QStringLiteral("election \"night\""));
            page->ImportBox()->setChecked(true);
            page->ImportFileEdit()->setText(file);
            created = page->OnOK();
        });
        select->CreateButton()->click();
        EXPECT_EQ(select->Sources()->GetSelectedName(), "Election Server");
        select->SetMessageSourceButton()->click();
        select->OkButton()->click();
    });
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_SELECT_DATABASE));
    EXPECT_TRUE(created) << answers->texts.join(u'|').toStdString();
    EXPECT_TRUE(answers->texts.contains(QStringLiteral("Database Imported")));
    EXPECT_EQ(app.GetMainFrame()->Preferences().MessageDataSource(), "Election Server");

    orvia::assetdb::CBrowserMessageDatabase messages;
    ASSERT_TRUE(messages.Reconnect(QStringLiteral("Election Server")));
    std::vector<orvia::assetdb::MessageRecord> page;
    orvia::assetdb::CBrowserSearchCriteria criteria;
    ASSERT_TRUE(messages.LoadMessagePage(&page, criteria, true, false));
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].title, "Election night");
    EXPECT_EQ(page[0].messageNumber, 40);
    messages.Close();

    // The browser window's own "Select/create data&base" points its
    // messages at the new source; while it does, the source cannot be
    // deleted.
    auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(windows->Browsers().size(), 1u);
    auto* frame = dynamic_cast<orvia::assetbrowser::CBrowserFrame*>(windows->Browsers().front().frame);
    ASSERT_NE(frame, nullptr);
    const auto selectRow = [](orvia::assetbrowser::CDSNSelectDialog* select, const QString& source) {
        const QList<QTreeWidgetItem*> rows = select->Sources()->findItems(source, Qt::MatchExactly, 0);
        if (!rows.isEmpty())
            select->Sources()->setCurrentItem(rows.front());
        return !rows.isEmpty();
    };
    QTimer::singleShot(0, [&] {
        auto* select = dynamic_cast<orvia::assetbrowser::CDSNSelectDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        EXPECT_TRUE(selectRow(select, QStringLiteral("Election Server")));
        select->SetMessageSourceButton()->click();
        select->OkButton()->click();
    });
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_SELECT_DATABASE));
    EXPECT_EQ(frame->Document()->GetMessageDSN(), "Election Server");
    EXPECT_EQ(frame->Document()->GetBitmapDSN(), "Election Server");
    EXPECT_EQ(frame->Document()->GetMessageCount(), 1);
    QTimer::singleShot(0, [&] {
        auto* select = dynamic_cast<orvia::assetbrowser::CDSNSelectDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        EXPECT_TRUE(selectRow(select, QStringLiteral("Election Server")));
        select->DeleteButton()->click();
        EXPECT_TRUE(selectRow(select, QStringLiteral("Election Server"))) << "still listed";
        select->reject();
    });
    answers->texts.clear();
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_SELECT_DATABASE));
    EXPECT_TRUE(answers->texts.contains(QStringLiteral("An open browser is using this data source")))
        << answers->texts.join(u'|').toStdString();
    EXPECT_EQ(frame->Document()->GetMessageDSN(), "Election Server");

    // A 2D object's "&DB Link": Studio's Results table, its HomeTeam field.
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->SetName(QStringLiteral("Score"));
    scene->AddLink(node, nullptr, -1, false);
    view->GetDocument()->SelectNode(node, true, false, false, scene);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    view->OnCommand(orvia::cmd::ID_SHOW_2D_OBJECT_PROPERTIES);
    orvia::ui::C2DObjectDialog* dialog = bars->Object2DDialog(*view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->DbLinkButton()->isEnabled());
    QTimer::singleShot(0, [] {
        auto* link = dynamic_cast<orvia::assetbrowser::CDBLinkDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(link, nullptr);
        link->DataSourceBox()->setCurrentText(QStringLiteral("Studio"));
        link->TableBox()->setCurrentText(QStringLiteral("Results"));
        link->FieldBox()->setCurrentText(QStringLiteral("HomeTeam"));
        link->RecordEdit()->setText(QStringLiteral("3"));
        link->EnableBox()->setChecked(true);
        link->OkButton()->click();
    });
    dialog->DbLinkButton()->click();
    const orvia::DBLinkRecord& stored = image->GetDBLinkRecord();
    EXPECT_EQ(stored.strDataSource, "Studio");
    EXPECT_EQ(stored.strTable, "Results");
    EXPECT_EQ(stored.strField, "HomeTeam");
    EXPECT_EQ(stored.nRecord, 3);
    EXPECT_EQ(stored.nOption & 0xFF, 1);

    QString error;
    orvia::assetdb::DropServerDatabase(QStringLiteral("election \"night\""),
                                       {QStringLiteral("127.0.0.1"), server.Port(),
                                        QLatin1String(CThrowawayPostgres::kUser),
                                        QLatin1String(CThrowawayPostgres::kPassword)},
                                       &error);
    app.ExitInstance();
}

} // namespace
