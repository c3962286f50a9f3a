// The asset browser's message and image views in the running program: the
// browser window the program opens over its "Browser" database finds
// message 42 by a title search from its Search command, its double click
// reads that message into the canvas through the main frame, its Update
// Thumbnail draws the canvas into the record, its Paste adds
// a picture file of the clipboard as an image record, and an image record
// dragged from the window onto an image object of the canvas replaces that
// object's file.

#include "app/OrviaApp.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/imageviews/BitmapIconView.h"
#include "assetbrowser/messageviews/MessageIconView.h"
#include "assetbrowser/search/BrowserSearchDlg.h"
#include "assetdb/ImageDatabase.h"
#include "assetdb/MessageDatabase.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/ports/BrowserWindows.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CBrowserFrame;

TEST(BrowserAssetsApp, ASearchFindsMessage42ADoubleClickReadsItAndAnImageRecordReplacesACanvasImage)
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
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();

    // The database: forty messages, number 42 among them, and one image.
    const QString message42 = QString::fromStdString(files.file("00000042.orv"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv"),
                            message42));
    {
        orvia::assetdb::CBrowserMessageDatabase messages;
        ASSERT_TRUE(messages.Reconnect(QStringLiteral("Browser")));
        for (int number = 30; number < 70; ++number) {
            orvia::assetdb::MessageRecord record;
            record.messageNumber = number;
            record.title = number == 42 ? QStringLiteral("Needle") : QStringLiteral("Hay %1").arg(number);
            record.pathAndFile = number == 42 ? message42 : QStringLiteral("/none/%1.orv").arg(number);
            ASSERT_TRUE(messages.AddMessage(&record));
        }
    }
    QImage badge(40, 20, QImage::Format_RGB32);
    badge.fill(qRgb(20, 200, 20));
    const QString badgePath = QString::fromStdString(files.file("Badge.png"));
    ASSERT_TRUE(badge.save(badgePath, "PNG"));
    {
        orvia::assetdb::CBrowserBitmapDatabase images;
        ASSERT_TRUE(images.Reconnect(QStringLiteral("Browser")));
        orvia::assetdb::BitmapRecord record;
        record.title = QStringLiteral("Badge");
        record.pathAndFile = badgePath;
        ASSERT_TRUE(images.AddImage(&record));
    }

    // The browser window the program opened at its first start, with the
    // commands its maker gave it.
    auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
    ASSERT_NE(windows, nullptr);
    const std::vector<orvia::ui::BrowserWindowState> browsers = windows->Browsers();
    ASSERT_EQ(browsers.size(), 1u);
    auto* opened = dynamic_cast<CBrowserFrame*>(browsers.front().frame);
    ASSERT_NE(opened, nullptr);
    {
        CBrowserFrame& frame = *opened;
        ASSERT_EQ(frame.Document()->GetMessageDSN(), QStringLiteral("Browser"));
        frame.ShowKind(orvia::assetbrowser::kAssetMessages);
        frame.ShowViewKind(orvia::assetbrowser::kViewIcons);
        frame.show();

        // Search: the title must contain "Needle".
        ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SEARCH));
        auto* search = frame.findChild<orvia::assetbrowser::CBrowserSearchDlg*>();
        ASSERT_NE(search, nullptr);
        search->SetRowText(1, QStringLiteral("Needle"));
        search->SetRowChoice(1, 1);
        search->OnNewSearch();
        ASSERT_EQ(frame.Document()->Messages().size(), 1u);
        EXPECT_EQ(frame.Document()->Messages().front().messageNumber, 42);

        // The double click's command reads it into the canvas.
        auto* messages = dynamic_cast<orvia::assetbrowser::CBrowserMessageIconView*>(frame.ActiveView());
        ASSERT_NE(messages, nullptr);
        CTimelineDoc* canvas = orvia::Service<CTimelineDoc>();
        ASSERT_NE(canvas, nullptr);
        const int32_t before = canvas->GetMessageNumber();
        // The read leaves the number on the message read.
        app.GetMainFrame()->Preferences().Set(orvia::PrefInt::AutoIncrementOnSave, 0);
        messages->List()->SetCurrentItem(0);
        messages->RunRecordCommand(orvia::cmd::ID_BROWSER_LOAD_FROM_DATABASE);
        EXPECT_EQ(canvas->GetMessageNumber(), 42) << "was " << before << ", path "
                                                  << canvas->GetMessagePathName().toStdString();

        // "Update Thumbnail" draws the canvas into the record: it had none.
        ASSERT_TRUE(frame.Document()->Messages().front().thumbnail.isEmpty());
        messages->List()->SetCurrentItem(0);
        messages->RunRecordCommand(orvia::cmd::ID_BROWSER_UPDATE_THUMBNAIL);
        ASSERT_EQ(frame.Document()->Messages().size(), 1u);
        EXPECT_FALSE(frame.Document()->Messages().front().thumbnail.isEmpty());
        EXPECT_EQ(frame.Document()->Messages().front().title, QStringLiteral("Needle"));

        // An image of the canvas, selected, takes the image record dragged onto it.
        CSceneGraph* scene = view->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(qRgb(200, 20, 20));
        const QString logoPath = QString::fromStdString(files.file("Logo.png"));
        ASSERT_TRUE(logo.save(logoPath, "PNG"));
        view->resize(720, 486);
        ASSERT_TRUE(view->OnAssetDropped(nullptr, orvia::views::AssetDrop{QString(), logoPath}, {}, QPoint(80, 60)));
        CNode* node = nullptr;
        for (CNode* n = scene->GetNextNode(nullptr); n; n = scene->GetNextNode(n)) {
            if (n->GetNodeName() == QStringLiteral("Logo"))
                node = n;
        }
        ASSERT_NE(node, nullptr);
        canvas->SetSelectedNode(node, scene);

        frame.ShowKind(orvia::assetbrowser::kAssetImages);
        // Paste: a picture file on the clipboard becomes an image record.
        QImage stamp(30, 30, QImage::Format_RGB32);
        stamp.fill(qRgb(20, 20, 200));
        const QString stampPath = QString::fromStdString(files.file("Stamp.png"));
        ASSERT_TRUE(stamp.save(stampPath, "PNG"));
        auto* clip = new QMimeData;
        clip->setUrls({QUrl::fromLocalFile(stampPath)});
        QGuiApplication::clipboard()->setMimeData(clip);
        ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_EDIT_PASTE));
        bool stampListed = false;
        for (const orvia::assetdb::BitmapRecord& record : frame.Document()->Bitmaps())
            stampListed = stampListed || record.pathAndFile == stampPath;
        EXPECT_TRUE(stampListed) << "the pasted picture is in the reloaded page";
        auto* images = dynamic_cast<orvia::assetbrowser::CBrowserBitmapIconView*>(frame.ActiveView());
        ASSERT_NE(images, nullptr);
        int32_t badgeRow = -1;
        const auto& page = frame.Document()->Bitmaps();
        for (size_t i = 0; i < page.size(); ++i) {
            if (page[i].title == QStringLiteral("Badge"))
                badgeRow = images->List()->PageModel()->RowOfKey(page[i].id);
        }
        ASSERT_GE(badgeRow, 0) << page.size() << " images";
        std::unique_ptr<QMimeData> data(images->DragData(badgeRow));
        ASSERT_NE(data, nullptr);
        view->DrawNow();
        // The point of the view the object shows at.
        QPoint at(-1, -1);
        for (int y = 0; y < view->height() && at.x() < 0; y += 8) {
            for (int x = 0; x < view->width() && at.x() < 0; x += 8) {
                if (view->BrowserDropImageAt(QPoint(x, y)) == node)
                    at = QPoint(x, y);
            }
        }
        ASSERT_GE(at.x(), 0) << "the image is on the canvas";
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &enter);
        EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &drop);
        auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetPathAndFile(), badgePath);
        data.reset();
    }
    app.ExitInstance();
}

} // namespace
