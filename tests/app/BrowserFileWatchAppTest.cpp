// The browser window of the running program watches the files of the
// messages it lists: a message file deleted on disk strikes its row out in
// the report. Its "Save to database" catalogues the canvas message as a
// new row of its number, with the browser's own keywords. After a read,
// the canvas texts of a style take the style as the browser holds it.

#include "app/OrviaApp.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/messageviews/MessageTextView.h"
#include "assetdb/MessageDatabase.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/BrowserFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/window/Window2D.h"
#include "ui/ports/BrowserWindows.h"
#include "views/MfcglView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace browser_file_watch_app_test {

using orvia::assetbrowser::CBrowserFrame;

constexpr uint32_t kWatchAppWaitMs = 10000;

TEST(BrowserFileWatchApp, AMessageFileDeletedOnDiskStrikesItsRowOutAndSaveToDatabaseCataloguesTheCanvas)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::CBrowserDbEnvironment odbc;
    orvia::test::TempDir files;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();

    // Two messages whose files are there.
    std::vector<QString> paths;
    {
        orvia::assetdb::CBrowserMessageDatabase messages;
        ASSERT_TRUE(messages.Reconnect(QStringLiteral("Browser")));
        for (int number = 11; number <= 12; ++number) {
            orvia::assetdb::MessageRecord record;
            record.messageNumber = number;
            record.title = QStringLiteral("Watched %1").arg(number);
            record.pathAndFile = QString::fromStdString(files.file("000000" + std::to_string(number) + ".orv"));
            orvia::test::writeFile(record.pathAndFile.toStdString(), "message");
            paths.push_back(record.pathAndFile);
            ASSERT_TRUE(messages.AddMessage(&record));
        }
    }

    auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
    ASSERT_NE(windows, nullptr);
    const std::vector<orvia::ui::BrowserWindowState> browsers = windows->Browsers();
    ASSERT_EQ(browsers.size(), 1u);
    auto* frame = dynamic_cast<CBrowserFrame*>(browsers.front().frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_SHOW_MESSAGES));
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_TEXT_VIEW));
    frame->show();
    // The page was read before the messages were stored; it takes them all.
    frame->SetFetchSize(50);
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_REFRESH_DATABASE));
    auto* report = dynamic_cast<orvia::assetbrowser::CBrowserMessageTextView*>(frame->ActiveView());
    ASSERT_NE(report, nullptr);
    const auto rowOf = [&](const QString& path) -> const orvia::assetbrowser::BrowserReportRow* {
        for (int row = 0; row < report->Model()->Count(); ++row) {
            const orvia::assetbrowser::BrowserReportRow* shown = report->Model()->Row(row);
            if (shown->texts.size() > 1 && shown->texts[1] == path)
                return shown;
        }
        return nullptr;
    };
    ASSERT_NE(rowOf(paths[0]), nullptr);
    EXPECT_TRUE(rowOf(paths[0])->available);

    ASSERT_TRUE(std::filesystem::remove(paths[0].toStdString()));
    EXPECT_TRUE(orvia::WaitPumping([&] { return rowOf(paths[0]) && !rowOf(paths[0])->available; }, kWatchAppWaitMs))
        << "the deleted message's row is struck out";
    ASSERT_NE(rowOf(paths[1]), nullptr);
    EXPECT_TRUE(rowOf(paths[1])->available) << "the other message's file is there";

    // "Save to database": the canvas message, saved, is a row of its own.
    EXPECT_TRUE(frame->CommandAction(orvia::cmd::ID_BROWSER_SAVE_TO_DATABASE)->isEnabled());
    CTimelineDoc* canvas = app.GetTimelineDoc();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SetMessageNumber(77));
    const QString saved = canvas->GetMessagePathName();
    ASSERT_FALSE(saved.isEmpty());
    // The profile of the test has no messages folder yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(saved).path()));
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_SAVE_TO_DATABASE));
    const auto& page = frame->Document()->Messages();
    const auto row = std::find_if(page.begin(), page.end(), [](const auto& r) { return r.messageNumber == 77; });
    ASSERT_NE(row, page.end()) << "the canvas message is catalogued";
    EXPECT_EQ(row->pathAndFile, saved);
    EXPECT_TRUE(QFileInfo::exists(saved)) << "and saved";
    EXPECT_TRUE(row->keywords.startsWith(QStringLiteral("\\\\"))) << row->keywords.toStdString();
    EXPECT_FALSE(row->thumbnail.isEmpty());

    // The same save when the database refuses the row: the file is saved,
    // the operator is told it is not in the browser, and why.
    {
        orvia::assetdb::CBrowserDatabase raw;
        ASSERT_TRUE(raw.Reconnect(QStringLiteral("Browser")));
        ASSERT_TRUE(raw.Execute({QStringLiteral("ALTER TABLE Messages RENAME TO MessagesAside"), {}}));
        // The save names the next message (the number moves on after a save).
        const QString next = canvas->GetMessagePathName();
        QFile::remove(next);
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        frame->RunCommand(orvia::cmd::ID_BROWSER_SAVE_TO_DATABASE);
        const auto asked = prompts.Records();
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const orvia::PromptRecord& prompt) {
            return prompt.text.startsWith(QStringLiteral("File was saved but was not added to browser:\n"));
        })) << "the operator is told";
        EXPECT_TRUE(QFileInfo::exists(next)) << "the file is saved all the same";
        QFile::remove(next);
        ASSERT_TRUE(raw.Execute({QStringLiteral("ALTER TABLE MessagesAside RENAME TO Messages"), {}}));
    }

    // The images cannot be saved to the database.
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_SHOW_BITMAPS));
    EXPECT_FALSE(frame->CommandAction(orvia::cmd::ID_BROWSER_SAVE_TO_DATABASE)->isEnabled());
    canvas->SetModified(false);
    QFile::remove(saved);
    app.ExitInstance();
}

TEST(BrowserStyleSyncApp, TheCanvasTextsOfAStyleTakeTheStyleAsTheBrowserHoldsItNow)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::CBrowserDbEnvironment odbc;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());

    auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(windows->Browsers().size(), 1u);
    auto* frame = dynamic_cast<CBrowserFrame*>(windows->Browsers().front().frame);
    ASSERT_NE(frame, nullptr);
    orvia::assetbrowser::CBrowserFontStyles& fonts = frame->Document()->Fonts();
    orvia::assetdb::FontStyleRecord style;
    style.styleName = QStringLiteral("Synced");
    const QByteArray face = families.front().toLatin1();
    std::strncpy(style.font.lfFaceName, face.constData(), sizeof style.font.lfFaceName - 1);
    style.font.lfHeight = 40;
    style.effects.NewGuid();
    ASSERT_TRUE(fonts.AddFontRecord(style, false));

    // A text typed in the style.
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    CPelmar2dCGDLObject& typed = text->LegacyWindow().DLObject();
    typed.SetFont(style.font);
    typed.SetEff(style.effects);
    ASSERT_EQ(typed.AddText("Hi"), 0);

    // The style changes in the browser; the read road brings the text in line.
    orvia::assetdb::FontStyleRecord changed = *fonts.FindFontStyleByName(QStringLiteral("Synced"));
    changed.font.lfHeight = 66;
    ASSERT_TRUE(fonts.UpdateFontRecord(changed));
    auto* browser = orvia::Service<orvia::IBrowserFrame>();
    ASSERT_NE(browser, nullptr);
    browser->SyncStylesToCanvas(true);
    typed.SetFont(style.font);
    ASSERT_TRUE(typed.PickupColorFontProperties());
    EXPECT_EQ(typed.CurrentFont().lfHeight, 66) << "the typed text has the style's new height";
    app.GetTimelineDoc()->SetModified(false);
    app.ExitInstance();
}

} // namespace browser_file_watch_app_test
