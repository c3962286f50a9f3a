// The browser's message and image views over a desktop browser database:
// the report's order, type-ahead, the record menu with several selected,
// records dropped from another window, missing files, dropped picture
// files, what is dragged, and a reference picture of a message icon page.

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "assetbrowser/imageviews/BitmapIconView.h"
#include "assetbrowser/imageviews/BitmapTextView.h"
#include "assetbrowser/messageviews/MessageIconView.h"
#include "assetbrowser/messageviews/MessageTextView.h"
#include "assetbrowser/records/MessageRecordDialog.h"
#include "assetdb/DragRecordTokens.h"
#include "assetdb/ImageDatabase.h"
#include "assetdb/Thumbnails.h"
#include "core/files/BrowserDragBlock.h"
#include "core/files/DragStreams.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "views/drops/BrowserDragData.h"
#include "views/drops/BrowserDropTarget.h"
#include "BrowserDocFixture.h"

#include "support/ReferenceImage.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using orvia::assetbrowser::BrowserListForm;
using orvia::assetbrowser::CBrowserMessageIconView;
using orvia::assetdb::BrowserFileState;
using orvia::assetdb::MessageRecord;

orvia::Image MessagePagePicture(const QImage& picture)
{
    const QImage shot = picture.convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

class MessageViews : public orvia::test::CBrowserDocFixture
{
protected:
    // Stores messages of the titles and numbers given (files under the
    // test folder, written when `present`).
    void StoreTitled(const std::vector<std::pair<QString, int32_t>>& messages, bool present = true)
    {
        orvia::assetdb::CBrowserMessageDatabase database;
        ASSERT_TRUE(database.Reconnect(m_source));
        for (const auto& [title, number] : messages) {
            MessageRecord record;
            record.title = title;
            record.messageNumber = number;
            record.pathAndFile = m_env.File(qPrintable(QStringLiteral("%1.orv").arg(title)));
            if (present)
                QFile(record.pathAndFile).open(QIODevice::WriteOnly);
            QImage picture(80, 60, QImage::Format_RGB32);
            picture.fill(qRgb(40 * (number % 6), 90, 200));
            orvia::assetdb::ThumbnailBytesFromImage(picture, &record.thumbnail);
            ASSERT_TRUE(database.AddMessage(&record));
        }
    }
    void StoreImages(int count)
    {
        orvia::assetdb::CBrowserBitmapDatabase database;
        ASSERT_TRUE(database.Reconnect(m_source));
        for (int i = 0; i < count; ++i) {
            orvia::assetdb::BitmapRecord record;
            record.title = QStringLiteral("Image %1").arg(i);
            record.pathAndFile = m_env.File(qPrintable(QStringLiteral("image%1.png").arg(i)));
            ASSERT_TRUE(database.AddImage(&record));
        }
    }
    QString Picture(const char* name)
    {
        QImage image(32, 16, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 10));
        const QString path = m_env.File(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    orvia::assetdb::CDragRecordTokens m_tokens;
    orvia::ScopedService<orvia::assetdb::CDragRecordTokens> m_tokenService{&m_tokens};
    orvia::PromptCollector m_prompts;
};

TEST_F(MessageViews, TheReportSortsByNumberAndByTitleWhenBothAreNought)
{
    StoreTitled({{QStringLiteral("Zulu"), 3}, {QStringLiteral("Echo"), 0}, {QStringLiteral("Alpha"), 12},
                 {QStringLiteral("Delta"), 0}});
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    orvia::assetbrowser::CBrowserMessageTextView report(document.get());
    report.OnInitialUpdate();
    report.SortByColumn(orvia::assetbrowser::CBrowserMessageTextView::kTitleColumn);
    QStringList titles;
    for (int row = 0; row < report.Model()->Count(); ++row)
        titles << report.Model()->Row(row)->texts.front();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Delta"), QStringLiteral("Echo"), QStringLiteral("Zulu"),
                                   QStringLiteral("Alpha")}));
    EXPECT_EQ(report.Model()->Columns().size(), 7);
}

TEST_F(MessageViews, TypeAheadWrapsAndSeveralSelectedGreyTheOneRecordCommands)
{
    StoreTitled({{QStringLiteral("Alpha"), 1}, {QStringLiteral("beta"), 2}, {QStringLiteral("Bravo"), 3}});
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CBrowserMessageIconView view(document.get(), BrowserListForm::Icons);
    view.resize(300, 300);
    view.OnInitialUpdate();
    ASSERT_EQ(view.List()->GetItemCount(), 3);
    view.List()->SetCurrentItem(2);
    EXPECT_EQ(view.FindNextByInitial(QLatin1Char('b')), 1) << "from Bravo, round to beta";

    orvia::assetbrowser::CBrowserPopupMenu menu;
    view.PrepareContextMenu(0, menu);
    menu.SetSeveralSelected(true);
    for (const uint32_t id : {orvia::cmd::ID_BROWSER_EDIT_RECORD, orvia::cmd::ID_BROWSER_UPDATE_RECORD,
                              orvia::cmd::ID_BROWSER_UPDATE_THUMBNAIL}) {
        ASSERT_NE(menu.Command(id), nullptr) << id;
        EXPECT_FALSE(menu.Command(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(menu.Command(orvia::cmd::ID_BROWSER_DELETE_RECORD)->isEnabled());
}

TEST_F(MessageViews, AMessageFromAnotherWindowIsAddedWithoutADialog)
{
    StoreTitled({{QStringLiteral("Alpha"), 1}});
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CBrowserMessageIconView view(document.get(), BrowserListForm::IconText);
    view.OnInitialUpdate();
    QWidget otherWindow;
    MessageRecord arriving;
    arriving.title = QStringLiteral("From Canvas");
    arriving.messageNumber = 55;
    arriving.pathAndFile = QStringLiteral("/msgs/00000055.orv");
    orvia::views::BrowserDragItem item{orvia::kDragMessageKind, &arriving, &otherWindow, {}};
    std::unique_ptr<QMimeData> data(orvia::views::CBrowserDragData::Make(item));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(view.Support().DropTarget()->Drop(data.get(), {}));
    ASSERT_EQ(document->Messages().size(), 2u);
    EXPECT_TRUE(std::any_of(document->Messages().begin(), document->Messages().end(),
                            [](const MessageRecord& r) { return r.messageNumber == 55; }));
    EXPECT_EQ(m_prompts.Count(), 0u);

    // A drag out of the view itself is not taken back.
    std::unique_ptr<QMimeData> own(view.DragData(0));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(view.Support().DropTarget()->Drop(own.get(), {}));
    EXPECT_TRUE(own->hasFormat(orvia::DraggedFilesMime(orvia::kDragMessageKind))) << "the playlists' record too";
}

TEST_F(MessageViews, AMissingFileIsCrossedNotDraggedAndAsksOnlyTheBrowserQuestion)
{
    StoreTitled({{QStringLiteral("Gone"), 4}}, false);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    // The file watch marks the record missing.
    document->SetMessageFileState(0, false);
    CBrowserMessageIconView view(document.get(), BrowserListForm::Icons);
    view.OnInitialUpdate();
    EXPECT_EQ(view.DragData(0), nullptr);
    ASSERT_NE(view.List()->PageModel()->Cell(0), nullptr);
    EXPECT_FALSE(view.List()->PageModel()->Cell(0)->available);
    view.List()->SetCurrentItem(0);
    view.DeleteCurrent();
    ASSERT_EQ(m_prompts.Count(), 1u) << "no question about the file on disk";
    EXPECT_EQ(m_prompts.Records().front().text, QStringLiteral("Delete \"Gone\" from browser?"));
}

TEST_F(MessageViews, AMessageIconPageLooksAsItsReference)
{
    StoreTitled({{QStringLiteral("Headlines"), 1}, {QStringLiteral("Weather"), 2}, {QStringLiteral("Sport"), 3}});
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CBrowserMessageIconView view(document.get(), BrowserListForm::Icons);
    view.setStyleSheet(QStringLiteral("* { font-family: \"DejaVu Sans\"; font-size: 9px; }"));
    view.resize(300, 120);
    view.SetCellSize(orvia::assetbrowser::kCellLarge);
    view.show();
    view.OnInitialUpdate();
    ASSERT_EQ(view.List()->GetItemCount(), 3);
    view.List()->doItemsLayout();
    QApplication::processEvents();
    orvia::test::ExpectImageMatchesReference(MessagePagePicture(view.grab().toImage()), "assetbrowser/message_icon_page",
                                             48);
}

class ImageViews : public MessageViews
{
};

TEST_F(ImageViews, SeveralDroppedFilesAreAddedAndThePageReloadsOnce)
{
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    orvia::assetbrowser::CBrowserBitmapIconView view(document.get(), BrowserListForm::Icons);
    view.OnInitialUpdate();
    int reloads = 0;
    const int32_t listener = document->AddUpdateListener([&reloads](int32_t hint, intptr_t) {
        reloads += hint == orvia::assetbrowser::kHintImagesLoaded ? 1 : 0;
    });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(Picture("one.png")), QUrl::fromLocalFile(Picture("two.png")),
                   QUrl::fromLocalFile(m_env.File("notes.txt")), QUrl::fromLocalFile(Picture("three.png"))});
    ASSERT_TRUE(view.Support().DropTarget()->Drop(&files, {}));
    document->RemoveUpdateListener(listener);
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(document->Bitmaps().size(), 3u);
    EXPECT_FALSE(document->Bitmaps().front().thumbnail.isEmpty());
    EXPECT_EQ(view.List()->GetItemCount(), 3);
}

// Edit (32814) opens the kind's record dialog on the current record; its
// OK stores the record, Cancel leaves it.
TEST_F(MessageViews, EditOpensTheRecordDialogAndItsOkStoresTheRecord)
{
    StoreTitled({{QStringLiteral("Weather"), 7}});
    StoreImages(1);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CBrowserMessageIconView messages(document.get(), BrowserListForm::IconText);
    messages.OnInitialUpdate();
    orvia::assetbrowser::CBrowserBitmapTextView images(document.get());
    images.OnInitialUpdate();
    images.SelectRow(0);
    messages.List()->SetCurrentItem(0);
    struct Case
    {
        std::function<void()> edit;
        QString dialogTitle;
        std::function<QString()> storedTitle;
    };
    const Case cases[] = {
        {[&] { messages.RunRecordCommand(orvia::cmd::ID_BROWSER_EDIT_RECORD); }, QStringLiteral("Message Information"),
         [&] { return document->Messages().front().title; }},
        {[&] { images.RunRecordCommand(orvia::cmd::ID_BROWSER_EDIT_RECORD); }, QStringLiteral("Graphic File Information"),
         [&] { return document->Bitmaps().front().title; }},
    };
    for (const Case& c : cases) {
        for (const bool ok : {false, true}) {
            QString shown;
            QTimer::singleShot(0, [&] {
                auto* dialog = dynamic_cast<orvia::assetbrowser::CBrowserUpdateMessageRecordDlg*>(
                    QApplication::activeModalWidget());
                if (!dialog)
                    return;
                shown = dialog->windowTitle();
                dialog->TitleEdit()->setText(ok ? QStringLiteral("Edited") : QStringLiteral("Dropped"));
                if (ok)
                    dialog->accept();
                else
                    dialog->reject();
            });
            const QString before = c.storedTitle();
            c.edit();
            EXPECT_EQ(shown, c.dialogTitle);
            EXPECT_EQ(c.storedTitle(), ok ? QStringLiteral("Edited") : before) << c.dialogTitle.toStdString();
        }
    }
}

TEST_F(ImageViews, AMissingImageIsDraggedOnlyFromTheIconAndTextViewAndUpdateDoesNothing)
{
    StoreImages(1);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    document->SetBitmapFileState(0, false);
    orvia::assetbrowser::CBrowserBitmapIconView icons(document.get(), BrowserListForm::Icons);
    icons.OnInitialUpdate();
    EXPECT_EQ(icons.DragData(0), nullptr);
    orvia::assetbrowser::CBrowserBitmapTextView report(document.get());
    report.OnInitialUpdate();
    EXPECT_EQ(report.DragData({0}), nullptr);
    orvia::assetbrowser::CBrowserBitmapIconView iconText(document.get(), BrowserListForm::IconText);
    iconText.OnInitialUpdate();
    std::unique_ptr<QMimeData> data(iconText.DragData(0));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("OrviaBitmap")));

    orvia::assetbrowser::CBrowserPopupMenu menu;
    icons.PrepareContextMenu(0, menu);
    EXPECT_EQ(menu.Command(orvia::cmd::ID_BROWSER_UPDATE_THUMBNAIL), nullptr);
    const auto before = document->Bitmaps().front();
    icons.RunRecordCommand(orvia::cmd::ID_BROWSER_UPDATE_RECORD);
    EXPECT_EQ(document->Bitmaps().front().lastModified, before.lastModified);
    EXPECT_EQ(m_prompts.Count(), 0u);
}

} // namespace
