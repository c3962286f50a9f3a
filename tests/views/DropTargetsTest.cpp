// The browser's drag data and drop targets: the record block and the legacy
// font list block as the drag stream functions write them, the live-record
// token table, the common target (another process's block, the source
// frame, null records, list blocks), the picture-file target's messages,
// the playlist target's choice of file, and the drop source's wait.

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "views/drops/BrowserBitmapDropTarget.h"
#include "views/drops/BrowserDragData.h"
#include "views/drops/BrowserDropSource.h"
#include "views/drops/PlayListDropTarget.h"
#include "views/ports/PlaylistDropLine.h"

#include "support/WidgetApplication.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

QByteArray DropBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The application the widgets of a fixture need, made before them.
struct DropApplication
{
    DropApplication() { WidgetApplication(); }
};

// What a target sent its notification window, in order.
struct SentMessage
{
    uint32_t message = 0;
    uintptr_t wParam = 0;
    QString text;
    views::BrowserRecordDrop drop;
};

class DropTargets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        m_frame.resize(200, 100);
        m_otherFrame.resize(200, 100);
    }
    // A record block of this process naming `record` and `frame`.
    QMimeData* RecordData(int32_t kind, const void* record, const QWidget* frame)
    {
        views::BrowserDragItem item;
        item.kind = kind;
        item.record = record;
        item.frame = frame;
        return views::CBrowserDragData::Make(item);
    }
    void Notify(views::CBrowserDropTarget& target) { target.SetNotifyWindow(&m_frame, m_receiver.Ref()); }

    DropApplication m_application;
    assetdb::CDragRecordTokens m_tokens;
    ScopedService<assetdb::CDragRecordTokens> m_tokenService{&m_tokens};
    QWidget m_frame;
    QWidget m_otherFrame;
    std::vector<SentMessage> m_sent;
    MessageReceiver m_receiver{[this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> p) {
        SentMessage sent{message, wParam, {}, {}};
        if (const QString* text = PayloadValue<QString>(p.get()))
            sent.text = *text;
        if (const auto* drop = PayloadValue<views::BrowserRecordDrop>(p.get()))
            sent.drop = *drop;
        m_sent.push_back(sent);
        return intptr_t{0};
    }};
};

TEST(DropBlocks, RecordAndListBlocksReadBackAndShortOnesAreRefused)
{
    const BrowserDragBlock block{7, 9, 1234};
    BrowserDragBlock read;
    ASSERT_TRUE(ReadBrowserDragBlock(WriteBrowserDragBlock(block), &read));
    EXPECT_EQ(read.record, 7u);
    EXPECT_EQ(read.frame, 9u);
    EXPECT_EQ(read.processId, 1234u);
    std::vector<uint8_t> cut = WriteBrowserDragBlock(block);
    cut.resize(8);
    EXPECT_FALSE(ReadBrowserDragBlock(cut, &read)) << "two words without the process id";
    EXPECT_FALSE((BrowserDragBlock{kNullDragRecord, 1, 1}.HasRecord()));
    EXPECT_FALSE((BrowserDragBlock{kNoDragRecord, 1, 1}.HasRecord()));

    const std::vector<std::string> entries = {"/fonts/A.100", "/fonts/B.200"};
    EXPECT_EQ(ReadBrowserListBlock(WriteBrowserListBlock(entries)), entries);
    // A count larger than the strings present ends at the last whole one.
    std::vector<uint8_t> list = WriteBrowserListBlock(entries);
    list.resize(list.size() - 3);
    EXPECT_EQ(ReadBrowserListBlock(list), std::vector<std::string>{"/fonts/A.100"});
    // A record block read as a list: its first word as a count, then no string.
    EXPECT_TRUE(ReadBrowserListBlock(WriteBrowserDragBlock({5, 6, 7})).empty());
    EXPECT_EQ(BrowserDragFormatName(kDragBitmapKind), QStringLiteral("OrviaBitmap"));
    EXPECT_EQ(BrowserDragFormatName(kDragVaranoxKind), QStringLiteral("OrviaVaranox"));
    EXPECT_EQ(BrowserDragFormatName(9), QStringLiteral("OrviaUnknown"));
}

TEST(DropTokens, TokensNameLiveObjectsOfTheirKindOnly)
{
    assetdb::CDragRecordTokens tokens;
    int record = 0;
    const uint32_t token = tokens.Issue(&record, kDragMessageKind);
    EXPECT_NE(token, 0u);
    EXPECT_EQ(tokens.Resolve(token, kDragMessageKind), &record);
    EXPECT_EQ(tokens.Resolve(token, kDragBitmapKind), nullptr) << "another kind";
    EXPECT_EQ(tokens.Resolve(token + 1, kDragMessageKind), nullptr) << "never issued";
    EXPECT_EQ(tokens.Issue(nullptr, kDragMessageKind), 0u);
    {
        const assetdb::CDragTokenLease lease(tokens, &record, kDragBitmapKind);
        EXPECT_EQ(tokens.Resolve(lease.Token(), kDragBitmapKind), &record);
        EXPECT_NE(lease.Token(), token);
    }
    EXPECT_EQ(tokens.LiveCount(), 1u) << "the lease gave its token back";
    tokens.Revoke(token);
    EXPECT_EQ(tokens.Resolve(token, kDragMessageKind), nullptr);
}

TEST_F(DropTargets, ARecordFromAnotherFrameIsSentOnceWithItsTokens)
{
    views::CBrowserDropTarget target;
    target.AddFormat(kDragMessageKind);
    Notify(target);
    target.SetNotifyValue(2);
    assetdb::MessageRecord record;
    std::unique_ptr<QMimeData> data(RecordData(kDragMessageKind, &record, &m_otherFrame));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(target.DragOver(data.get(), {}), Qt::CopyAction);
    EXPECT_TRUE(target.Drop(data.get(), {}));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].message, msg::UWM_ASSET_DROPPED);
    EXPECT_EQ(m_sent[0].wParam, 2u);
    EXPECT_EQ(m_sent[0].drop.kind, kDragMessageKind);
    EXPECT_EQ(m_tokens.ResolveAs<assetdb::MessageRecord>(m_sent[0].drop.record, kDragMessageKind), &record);
}

TEST_F(DropTargets, NothingIsTakenFromItsOwnFrameAnotherProcessOrANullRecord)
{
    views::CBrowserDropTarget target;
    target.AddFormat(kDragMessageKind);
    Notify(target);
    assetdb::MessageRecord record;
    std::unique_ptr<QMimeData> own(RecordData(kDragMessageKind, &record, &m_frame));
    EXPECT_EQ(target.DragOver(own.get(), {}), Qt::IgnoreAction) << "the frame the drag came from";
    EXPECT_FALSE(target.Drop(own.get(), {}));

    QMimeData foreign;
    foreign.setData(QStringLiteral("OrviaMessage"),
                    DropBytes(WriteBrowserDragBlock({1, 2, CurrentDragProcessId() + 1})));
    EXPECT_EQ(target.DragOver(&foreign, {}), Qt::IgnoreAction) << "another process's block";
    EXPECT_FALSE(target.Drop(&foreign, {}));

    for (const uint32_t null : {kNoDragRecord, kNullDragRecord}) {
        QMimeData empty;
        empty.setData(QStringLiteral("OrviaMessage"), DropBytes(WriteBrowserDragBlock({null, 0, CurrentDragProcessId()})));
        EXPECT_FALSE(target.Drop(&empty, {}));
    }
    QMimeData shortBlock;
    shortBlock.setData(QStringLiteral("OrviaMessage"), QByteArray(6, '\1'));
    EXPECT_FALSE(target.Drop(&shortBlock, {}));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(DropTargets, BrowserWindowsInsideTheMainWindowTakeEachOthersRecordsButNotTheirOwn)
{
    // Two browser windows are child windows of one main window: their
    // top-level window is the same, their frames are not.
    QMdiArea area;
    auto* first = area.addSubWindow(new QWidget);
    auto* second = area.addSubWindow(new QWidget);
    QWidget* firstView = first->widget();
    QWidget* secondView = second->widget();
    ASSERT_EQ(firstView->window(), secondView->window());
    EXPECT_EQ(views::BrowserDragFrameOf(firstView), first);
    EXPECT_EQ(views::BrowserDragFrameOf(&m_frame), &m_frame) << "a top-level window is its own frame";

    views::CBrowserDropTarget target;
    target.AddFormat(kDragMessageKind);
    target.SetNotifyWindow(secondView, m_receiver.Ref());
    assetdb::MessageRecord record;
    std::unique_ptr<QMimeData> other(RecordData(kDragMessageKind, &record, views::BrowserDragFrameOf(firstView)));
    EXPECT_EQ(target.DragOver(other.get(), {}), Qt::CopyAction);
    EXPECT_TRUE(target.Drop(other.get(), {}));
    EXPECT_EQ(m_sent.size(), 1u);
    std::unique_ptr<QMimeData> own(RecordData(kDragMessageKind, &record, views::BrowserDragFrameOf(secondView)));
    EXPECT_EQ(target.DragOver(own.get(), {}), Qt::IgnoreAction);
    EXPECT_FALSE(target.Drop(own.get(), {}));
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(DropTargets, ALegacyFontListSendsOneMessagePerEntry)
{
    views::CBrowserBitmapDropTarget target;
    target.AddFormat(kDragVaranoxKind);
    Notify(target);
    QMimeData data;
    data.setData(QStringLiteral("OrviaVaranox"), DropBytes(WriteBrowserListBlock({"/f/ONE.1", "/f/TWO.2"})));
    EXPECT_EQ(target.DragOver(&data, {}), Qt::CopyAction);
    EXPECT_TRUE(target.Drop(&data, {}));
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0].message, msg::UWM_BROWSER_VARANOX_DROPPED);
    EXPECT_EQ(m_sent[0].text, QStringLiteral("/f/ONE.1"));
    EXPECT_EQ(m_sent[1].text, QStringLiteral("/f/TWO.2"));
}

TEST_F(DropTargets, PictureFilesAreAnnouncedAsABatchAndOthersAreLeftOut)
{
    EXPECT_TRUE(views::CBrowserBitmapDropTarget::IsImageFileName(QStringLiteral("/p/image0001")));
    EXPECT_TRUE(views::CBrowserBitmapDropTarget::IsImageFileName(QStringLiteral("/p/photo.bmp")));
    EXPECT_TRUE(views::CBrowserBitmapDropTarget::IsImageFileName(QStringLiteral("/p/Photo.JPG")));
    EXPECT_FALSE(views::CBrowserBitmapDropTarget::IsImageFileName(QStringLiteral("/p/notes.txt")));
    EXPECT_FALSE(views::CBrowserBitmapDropTarget::IsImageFileName(QStringLiteral("/p/") + QString(260, u'a') +
                                                                  QStringLiteral(".bmp")))
        << "longer than 260 characters";

    views::CBrowserBitmapDropTarget target;
    target.AddFormat(kDragBitmapKind);
    Notify(target);
    QMimeData three;
    three.setUrls({QUrl::fromLocalFile(QStringLiteral("/p/a.png")), QUrl::fromLocalFile(QStringLiteral("/p/notes.txt")),
                   QUrl::fromLocalFile(QStringLiteral("/p/b.tga")), QUrl::fromLocalFile(QStringLiteral("/p/c0001"))});
    EXPECT_EQ(target.DragOver(&three, {}), Qt::CopyAction);
    EXPECT_TRUE(target.Drop(&three, {}));
    ASSERT_EQ(m_sent.size(), 5u);
    EXPECT_EQ(m_sent[0].message, msg::UWM_BROWSER_FILE_BATCH);
    EXPECT_EQ(m_sent[0].wParam, 1u);
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(m_sent[i].message, msg::UWM_BROWSER_FILE_DROPPED);
    EXPECT_EQ(m_sent[1].text, QStringLiteral("/p/a.png"));
    EXPECT_EQ(m_sent[3].text, QStringLiteral("/p/c0001"));
    EXPECT_EQ(m_sent[4].message, msg::UWM_BROWSER_FILE_BATCH);
    EXPECT_EQ(m_sent[4].wParam, 0u);

    m_sent.clear();
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(QStringLiteral("/p/a.png"))});
    EXPECT_TRUE(target.Drop(&one, {}));
    ASSERT_EQ(m_sent.size(), 2u) << "one file: no batch begins";
    EXPECT_EQ(m_sent[0].message, msg::UWM_BROWSER_FILE_DROPPED);
    EXPECT_EQ(m_sent[1].message, msg::UWM_BROWSER_FILE_BATCH);
    EXPECT_EQ(m_sent[1].wParam, 0u);
}

class DropLines : public views::IPlaylistDropLine
{
public:
    bool FileNameLineAt(const QPoint& at, int32_t* row) const override
    {
        *row = 3;
        return at.x() < 100;
    }
    bool DropFileOnLine(int32_t row, const QString& path) override
    {
        dropped.push_back({row, path});
        return true;
    }
    std::vector<std::pair<int32_t, QString>> dropped;
};

TEST_F(DropTargets, APlaylistLineTakesTheFirstMessageOrClipFileOrADraggedMessage)
{
    DropLines lines;
    views::CPlayListDropTarget target;
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/readme.txt")), QUrl::fromLocalFile(QStringLiteral("/m/00000012.ORV")),
                   QUrl::fromLocalFile(QStringLiteral("/m/clip.ccf"))});
    EXPECT_EQ(target.DragOver(&files, QPoint(10, 10)), Qt::IgnoreAction) << "no playlist set";
    target.SetPlaylist(&lines);
    EXPECT_EQ(target.DragOver(&files, QPoint(150, 10)), Qt::IgnoreAction) << "not over a file name";
    EXPECT_EQ(target.DragOver(&files, QPoint(10, 10)), Qt::CopyAction);
    EXPECT_TRUE(target.Drop(&files, QPoint(10, 10)));
    ASSERT_EQ(lines.dropped.size(), 1u);
    EXPECT_EQ(lines.dropped[0], std::make_pair(3, QStringLiteral("/m/00000012.ORV")));

    assetdb::MessageRecord record;
    record.pathAndFile = QStringLiteral("/m/00000042.orv");
    std::unique_ptr<QMimeData> message(RecordData(kDragMessageKind, &record, &m_otherFrame));
    EXPECT_EQ(target.DragOver(message.get(), QPoint(10, 10)), Qt::CopyAction);
    EXPECT_TRUE(target.Drop(message.get(), QPoint(10, 10)));
    ASSERT_EQ(lines.dropped.size(), 2u);
    EXPECT_EQ(lines.dropped[1].second, record.pathAndFile);
}

class DropSourceWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        m_window.resize(100, 100);
        m_window.show();
    }
    DropApplication m_application;
    QWidget m_window;
    views::CBrowserDropSource m_source;
};

TEST_F(DropSourceWait, AHeldButtonStartsTheDragWhenTheWaitIsOver)
{
    m_source.SetHeldDragStartMs(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(m_source.OnBeginDrag(&m_window, QRect(0, 0, 10, 10), Qt::LeftButton));
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(m_source.DropButton(), Qt::LeftButton);
    EXPECT_EQ(m_source.CancelButton(), Qt::RightButton);
    EXPECT_EQ(views::CBrowserDropSource::kHeldDragStartMs, 10000);
}

TEST_F(DropSourceWait, EscapeOrTheOtherButtonEndsTheWaitWithoutADrag)
{
    QTimer::singleShot(10, &m_window, [this] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &escape);
    });
    EXPECT_FALSE(m_source.OnBeginDrag(&m_window, QRect(0, 0, 10, 10), Qt::LeftButton));
    QTimer::singleShot(10, &m_window, [this] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &press);
    });
    EXPECT_FALSE(m_source.OnBeginDrag(&m_window, QRect(0, 0, 10, 10), Qt::RightButton));
    EXPECT_EQ(m_source.DropButton(), Qt::RightButton);
    // Leaving the item starts it.
    QTimer::singleShot(10, &m_window, [this] {
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(500, 500), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &move);
    });
    EXPECT_TRUE(m_source.OnBeginDrag(&m_window, QRect(0, 0, 10, 10), Qt::LeftButton));
}

} // namespace
} // namespace orvia::test
