// The playlist document: its title, message paths, save names, the old
// file form, the file's layers, closing.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/file/PlayListFileLayers.h"
#include "playlist/view/PlayListFrame.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListView.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace playlist_doc_test {

using orvia::playlist::CPlayListBody;
using orvia::playlist::CPlayListDoc;
using orvia::playlist::StandardColumns;

QByteArray FileBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

int ReadFileCause(const QByteArray& bytes, CPlayListBody& body, std::string* relativeTo)
{
    CMemFile file(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())));
    try {
        CArchive ar(&file, CArchive::load);
        orvia::playlist::SerializePlaylistFile(ar, false, body, relativeTo);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(PlayListDocTitle, TheTitleIsCaptionStatusAndLines)
{
    CPlayListDoc doc;
    doc.OnNewDocument(QStringLiteral("Playlist1"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Playlist1 - Stopped"));
    doc.SetTakeAirLines(0xFFFFFFFFu);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Playlist1 - Stopped | Current Take Line: 0 | Current Air Line: N/A"));
    doc.SetTakeAirLines(0xFFFF0003u);
    EXPECT_EQ(doc.TakeLine(), 3);
    EXPECT_EQ(doc.AirLine(), -1);
    doc.SetTakeAirLines(0x0005FFFFu);
    EXPECT_EQ(doc.TakeLine(), 3);
    EXPECT_EQ(doc.AirLine(), 5);
    doc.SetStatusText(QStringLiteral("Running"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Playlist1 - Running | Current Take Line: 3 | Current Air Line: 5"));
    EXPECT_EQ(doc.Caption(), QStringLiteral("Playlist1"));
    doc.SetTitle(QStringLiteral("Evening News"));
    EXPECT_EQ(doc.Caption(), QStringLiteral("Evening News")) << "a title from outside is the caption";
}

TEST(PlayListDocTitle, NewsroomPlaylistsCannotBeSaved)
{
    CPlayListDoc doc;
    doc.SetTitle(QStringLiteral("MOS Playlist 7"));
    EXPECT_FALSE(doc.CanSave());
    doc.SetTitle(QStringLiteral("MOS Playlis"));
    EXPECT_TRUE(doc.CanSave());
}

TEST(PlayListDocMessages, BareNumbersBecomeMessageFilesInTheFolder)
{
    CPlayListDoc doc;
    EXPECT_EQ(doc.BuildMessagePath(QStringLiteral(" 42 ")), QStringLiteral("42")) << "no folder: the trimmed text";
    doc.SetMessageFolder(QStringLiteral("/msgs/"));
    EXPECT_EQ(doc.BuildMessagePath(QStringLiteral(" 42 ")), QStringLiteral("/msgs/00000042.orv"));
    EXPECT_EQ(doc.BuildMessagePath(QStringLiteral("123456789")), QStringLiteral("/msgs/123456789"));
    EXPECT_EQ(doc.BuildMessagePath(QStringLiteral("news.orv")), QStringLiteral("/msgs/news.orv"));
}

TEST(PlayListDocMessages, ASaveNameIsOneFileNameInsideItsFolder)
{
    struct Case
    {
        const char* caption;
        const char* name;
    };
    for (const Case& c : {Case{"Evening News", "Evening News"}, Case{"../../etc/passwd", "______etc_passwd"},
                          Case{"a/b", "a_b"}, Case{"tab\there", "tab_here"}, Case{"", "Playlist"},
                          Case{"..", "__"}}) {
        EXPECT_EQ(CPlayListDoc::SafeFileName(QString::fromUtf8(c.caption)), QString::fromUtf8(c.name)) << c.caption;
    }
}

TEST(PlayListFileForm, OldFilesAreKnownByNameOrDateUnlessTheyStartWithVersionOne)
{
    std::tm day{};
    day.tm_year = 1999 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 28;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    const std::time_t jan28 = std::mktime(&day);
    day.tm_mday = 29;
    day.tm_hour = 0;
    day.tm_isdst = 0;
    const std::time_t jan29 = std::mktime(&day);
    const uint8_t oldStart[] = {'3', '\n', '\n', '\n'};
    const uint8_t newStart[] = {1, 0, 0, 0};
    struct Case
    {
        const char* name;
        std::optional<std::time_t> modified;
        std::span<const uint8_t> first;
        bool old;
    };
    for (const Case& c : {Case{"/p/SHOW.CPL", std::nullopt, oldStart, true},
                          Case{"/p/show.ply", jan28, oldStart, true},
                          Case{"/p/show.ply", jan29, oldStart, false},
                          Case{"/p/show.ply", std::nullopt, oldStart, false},
                          Case{"/p/saved.cpl", std::nullopt, newStart, false},
                          Case{"/p/restored.ply", jan28, newStart, false}}) {
        EXPECT_EQ(orvia::playlist::IsOldFormatPlaylist(QString::fromLatin1(c.name), c.modified, c.first), c.old)
            << c.name;
    }
}

TEST(PlayListFileForm, AFileIsItsThreeVersionsTheBodyAndTheRelativeToText)
{
    CPlayListBody body(StandardColumns(4));
    std::string relativeTo = "01:00:00:00";
    const QByteArray bytes = FileBytes([&](CArchive& ar) {
        orvia::playlist::SerializePlaylistFile(ar, false, body, &relativeTo);
    });
    EXPECT_EQ(bytes.toHex().toStdString(),
              (QByteArray::fromHex("01000000" "01000000" "02000000" "03000000") + "0\n0\n" + "\x0b" "01:00:00:00")
                  .toHex()
                  .toStdString());
}

TEST(PlayListFileForm, LaterViewAndPanelVersionsAreRefused)
{
    const QByteArray body = QByteArray::fromHex("03000000") + "0\n0\n";
    struct Case
    {
        QByteArray bytes;
        int cause;
        const char* relative;
    };
    for (const Case& c :
         {Case{QByteArray::fromHex("010000000200000002000000") + body + QByteArray(1, '\0'), CArchiveException::badSchema, ""},
          Case{QByteArray::fromHex("010000000100000003000000") + body + QByteArray(1, '\0'), CArchiveException::badSchema, ""},
          Case{QByteArray::fromHex("010000000100000001000000") + body, CArchiveException::none, ""},
          Case{QByteArray::fromHex("010000000100000002000000") + body + "\x02TC", CArchiveException::none, "TC"}}) {
        CPlayListBody read(StandardColumns(4));
        std::string relativeTo = "kept?";
        EXPECT_EQ(ReadFileCause(c.bytes, read, &relativeTo), c.cause) << c.bytes.toHex().toStdString();
        if (c.cause == CArchiveException::none) {
            EXPECT_EQ(relativeTo, c.relative) << "a panel of version 1 has no relative-to text";
        }
    }
}

class PlayListDocClose : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    }
};

TEST_F(PlayListDocClose, AnUnnamedModifiedPlaylistIsSavedInThePlaylistsFolder)
{
    orvia::test::TempDir folder;
    CPlayListDoc doc;
    orvia::playlist::CPlayListView view(doc);
    doc.OnNewDocument(QStringLiteral("Late/Show"));
    view.OnInitialUpdate();
    view.CountUndoStep(true);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.SaveModified(QString::fromStdString(folder.path())), CPlayListDoc::SaveAnswer::Saved);
    const QString saved = QString::fromStdString(folder.file("Late_Show.ply"));
    EXPECT_EQ(doc.GetPathName(), saved);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.UndoCount(), 0);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(QByteArray::fromHex("010000000100000002000000030000003530300a")))
        << "the three versions, the body and its 500 lines";
}

// File Save of a playlist whose file cannot be written whole (no file may
// grow past half the old one's size, as on a full disk): the old playlist
// stays as it was with nothing beside it, the operator is told and the
// changes stay unsaved.
TEST_F(PlayListDocClose, ASaveThatCannotBeWrittenWholeKeepsTheOldPlaylist)
{
    orvia::test::TempDir folder;
    CPlayListDoc doc;
    orvia::playlist::CPlayListView view(doc);
    doc.OnNewDocument(QStringLiteral("Evening"));
    view.OnInitialUpdate();
    const QString path = QString::fromStdString(folder.file("Evening.ply"));
    doc.SetPathName(path);
    ASSERT_TRUE(doc.Save(QString::fromStdString(folder.path())));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    view.Panel()->Grid()->Body().Line(0)->SetFieldText(orvia::playlist::field::kFileName, "7");
    view.CountUndoStep(true);
    orvia::PromptCollector prompts;
    {
        orvia::test::ScopedFileSizeLimit full(static_cast<rlim_t>(old.size() / 2));
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(doc.Save(QString::fromStdString(folder.path())));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Evening.ply")});
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("Cannot save ") + path));
    EXPECT_TRUE(doc.IsModified());
}

// A file dated by utimensat, opened by the document with its view.
bool OpenDated(const std::string& path, int day, QString* error)
{
    std::tm date{};
    date.tm_year = 1999 - 1900;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&date), 0}, {std::mktime(&date), 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    CPlayListDoc doc;
    orvia::playlist::CPlayListView view(doc);
    view.OnInitialUpdate();
    return doc.OnOpenDocument(QString::fromStdString(path), error);
}

TEST_F(PlayListDocClose, AnOldPlyIsKnownByItsDate)
{
    orvia::test::TempDir folder;
    // The old form: no version words, no effect blocks; an empty relative-to text.
    const std::string path = folder.file("old.ply");
    orvia::test::writeFile(path, std::string("1\n\nPreload\n\n\n\n12\n\n\n\n\n0\n") + '\0');
    QString error;
    EXPECT_TRUE(OpenDated(path, 28, &error)) << error.toStdString();
    EXPECT_FALSE(OpenDated(path, 29, &error)) << "a day later the file is read as new and refused";
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PlayListDocClose, UndoStepsKeepTheModifiedFlag)
{
    CPlayListDoc doc;
    orvia::playlist::CPlayListView view(doc);
    view.CountUndoStep(true);
    view.CountUndoStep(true);
    view.CountUndoStep(false);
    EXPECT_TRUE(doc.IsModified());
    view.ResetUndoCount();
    view.CountUndoStep(false);
    EXPECT_TRUE(doc.IsModified()) << "a step taken back after a save";
}

TEST_F(PlayListDocClose, AHeldPlaylistMinimisesItsFrame)
{
    QMdiArea area;
    area.resize(640, 480);
    area.show();
    CPlayListDoc doc;
    auto* frame = new orvia::playlist::CPlayListFrame([&doc](orvia::playlist::CPlayListFrame* f) {
        return doc.CanCloseFrame(f);
    });
    area.addSubWindow(frame);
    frame->show();
    doc.AddReference();
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isMinimized());
    doc.ReleaseReference();
    EXPECT_TRUE(frame->close());
}

} // namespace playlist_doc_test

namespace playlist_doc_test {

// Ctrl+S is the grid's Swap, as its menu shows; a playlist is saved by the
// main menu's File Save, which refuses a newsroom playlist.
TEST_F(PlayListDocClose, CtrlSSwapsAndANewsroomPlaylistIsNotSaved)
{
    orvia::test::TempDir folder;
    CPlayListDoc doc;
    orvia::playlist::CPlayListView view(doc);
    doc.OnNewDocument(QStringLiteral("MOS Playlist 7"));
    view.OnInitialUpdate();
    const QString path = QString::fromStdString(folder.file("mos.ply"));
    doc.SetPathName(path);
    orvia::playlist::CPlayListCtrl* grid = view.Panel()->Grid();
    grid->Body().Line(0)->SetFieldText(orvia::playlist::field::kFileName, "1");
    grid->SelectColumn(orvia::playlist::field::kLine);
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(grid->Body().Line(0)->Text(orvia::playlist::field::kFileName), "");
    EXPECT_EQ(grid->Body().Line(1)->Text(orvia::playlist::field::kFileName), "1");
    EXPECT_EQ(grid->Body().Line(0)->Text(orvia::playlist::field::kControl), "") << "Ctrl+S types nothing";
    EXPECT_FALSE(doc.Save(CPlayListDoc::PlaylistsAssetFolder()));
    EXPECT_FALSE(QFile::exists(path)) << "refused";
    doc.SetTitle(QStringLiteral("Evening"));
    EXPECT_TRUE(doc.Save(CPlayListDoc::PlaylistsAssetFolder()));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace playlist_doc_test
