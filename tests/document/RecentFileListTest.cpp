// The recent-file list: the order of its entries as files are added and
// removed, one entry per file however it is spelt, bad indexes refused,
// and its settings section (replaced whole on writing, read back without
// its empty and repeated entries).

#include "document/RecentFileList.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kRecentListSection = QStringLiteral("Recent File List");

QString RecentPath(int number)
{
    return QStringLiteral("/media/messages/%1.orv").arg(number);
}

// The list's entries, free ones as "".
QStringList RecentEntries(const CRecentFileList& list)
{
    QStringList entries;
    for (int index = 0; index < list.Size(); ++index)
        entries.push_back(list.At(index));
    return entries;
}

TEST(RecentFileList, AFileAlreadyListedMovesToTheTopAndOnlyTheEntriesAboveItShiftDown)
{
    CRecentFileList list(6);
    for (int number = 6; number >= 1; --number)
        ASSERT_TRUE(list.Add(RecentPath(number)));
    ASSERT_EQ(RecentEntries(list), (QStringList{RecentPath(1), RecentPath(2), RecentPath(3), RecentPath(4), RecentPath(5),
                                          RecentPath(6)}));
    // Position 3 to 0: 0 to 2 shift down, 4 and 5 stay.
    ASSERT_TRUE(list.Add(RecentPath(4)));
    EXPECT_EQ(RecentEntries(list), (QStringList{RecentPath(4), RecentPath(1), RecentPath(2), RecentPath(3), RecentPath(5),
                                          RecentPath(6)}));
    // Another spelling of the same file (case, a dot folder, a backslash)
    // is the same entry.
    ASSERT_TRUE(list.Add(QStringLiteral("/MEDIA/messages/./3.orv")));
    EXPECT_EQ(list.Size(), 6);
    EXPECT_EQ(list.Files().size(), 6);
    EXPECT_EQ(list.At(0), QStringLiteral("/MEDIA/messages/3.orv"));
    ASSERT_TRUE(list.Add(QStringLiteral("\\media\\messages\\2.orv")));
    EXPECT_EQ(list.Files().size(), 6);
    EXPECT_EQ(list.At(0), RecentPath(2));
}

TEST(RecentFileList, NewFilesStandInReverseOrderAndAFifthPushesOutTheOldest)
{
    CRecentFileList list(4);
    for (int number = 1; number <= 4; ++number)
        ASSERT_TRUE(list.Add(RecentPath(number)));
    EXPECT_EQ(list.Files(), (QStringList{RecentPath(4), RecentPath(3), RecentPath(2), RecentPath(1)}));
    ASSERT_TRUE(list.Add(RecentPath(5)));
    EXPECT_EQ(list.Files(), (QStringList{RecentPath(5), RecentPath(4), RecentPath(3), RecentPath(2)}));
    // The last entry is no match for a new file: it drops out as the
    // oldest, and comes back on top.
    ASSERT_TRUE(list.Add(RecentPath(2)));
    EXPECT_EQ(list.Files(), (QStringList{RecentPath(2), RecentPath(5), RecentPath(4), RecentPath(3)}));
}

TEST(RecentFileList, RelativeNamesAreTakenFromTheCurrentFolderAndEmptyOnesAreRefused)
{
    CRecentFileList list;
    ASSERT_TRUE(list.Add(QStringLiteral("00000042.orv")));
    EXPECT_EQ(list.At(0), QDir::current().absoluteFilePath(QStringLiteral("00000042.orv")));
    EXPECT_FALSE(list.Add(QString()));
    EXPECT_FALSE(list.Add(QStringLiteral("   ")));
    EXPECT_EQ(list.Files().size(), 1);
    // A name far longer than the old 260-character limit is kept whole.
    const QString deep = QStringLiteral("/media/") + QString(300, QLatin1Char('d')) + QStringLiteral("/m.orv");
    ASSERT_TRUE(list.Add(deep));
    EXPECT_EQ(list.At(0), deep);
}

TEST(RecentFileList, RemovingMovesTheLaterEntriesUpAndABadIndexIsRefused)
{
    CRecentFileList list(4);
    for (int number = 1; number <= 4; ++number)
        ASSERT_TRUE(list.Add(RecentPath(number)));
    // The last entry only empties.
    ASSERT_TRUE(list.Remove(3));
    EXPECT_EQ(RecentEntries(list), (QStringList{RecentPath(4), RecentPath(3), RecentPath(2), QString()}));
    ASSERT_TRUE(list.Remove(0));
    EXPECT_EQ(RecentEntries(list), (QStringList{RecentPath(3), RecentPath(2), QString(), QString()}));
    for (int bad : {-1, 4, 100}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(list.Remove(bad));
        EXPECT_EQ(RecentEntries(list), (QStringList{RecentPath(3), RecentPath(2), QString(), QString()}));
    }
    EXPECT_TRUE(list.At(-1).isEmpty());
    EXPECT_TRUE(list.At(4).isEmpty());
}

TEST(RecentFileList, TheSizeIsHeldToWhatTheMenuCanNumber)
{
    EXPECT_EQ(CRecentFileList().Size(), CRecentFileList::kDefaultSize);
    EXPECT_EQ(CRecentFileList(0).Size(), 1);
    EXPECT_EQ(CRecentFileList(40).Size(), CRecentFileList::kLargestSize);

    // The application's size: the newest entries stay, and a larger list
    // reads the stored ones again.
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(kRecentListSection);
    CRecentFileList list(6);
    for (int file = 1; file <= 5; ++file)
        list.Add(RecentPath(file));
    list.WriteList();
    list.SetSize(3);
    EXPECT_EQ(RecentEntries(list), (QStringList{RecentPath(5), RecentPath(4), RecentPath(3)}));
    list.SetSize(0);
    EXPECT_EQ(list.Size(), 1);
    list.SetSize(40);
    EXPECT_EQ(list.Size(), CRecentFileList::kLargestSize);
    list.ReadList();
    EXPECT_EQ(list.Files().size(), 5);
    store.DeleteKey(kRecentListSection);
}

TEST(RecentFileList, WritingReplacesTheSectionAndReadingSkipsEmptyAndRepeatedEntries)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(kRecentListSection);
    // A stray value of the section goes with the rest of it.
    ASSERT_TRUE(store.WriteProfileString(kRecentListSection, QStringLiteral("Stray"), QStringLiteral("x")));
    CRecentFileList list(4);
    list.Add(RecentPath(1));
    list.Add(RecentPath(2));
    list.WriteList();
    EXPECT_EQ(store.EnumValues(kRecentListSection), (QStringList{QStringLiteral("File1"), QStringLiteral("File2")}));
    EXPECT_EQ(store.GetProfileString(kRecentListSection, QStringLiteral("File1")), RecentPath(2));

    // Entries as an edited or older profile may hold them: a gap, a repeat
    // in another case, one past the list's size.
    store.DeleteKey(kRecentListSection);
    store.WriteProfileString(kRecentListSection, QStringLiteral("File1"), RecentPath(7));
    store.WriteProfileString(kRecentListSection, QStringLiteral("File2"), QString());
    store.WriteProfileString(kRecentListSection, QStringLiteral("File3"), RecentPath(7).toUpper());
    store.WriteProfileString(kRecentListSection, QStringLiteral("File4"), RecentPath(8));
    store.WriteProfileString(kRecentListSection, QStringLiteral("File5"), RecentPath(9));
    CRecentFileList read(4);
    read.ReadList();
    EXPECT_EQ(RecentEntries(read), (QStringList{RecentPath(7), RecentPath(8), QString(), QString()}));
    // Read again, the list is the same (nothing is added twice).
    read.ReadList();
    EXPECT_EQ(read.Files(), (QStringList{RecentPath(7), RecentPath(8)}));
    store.DeleteKey(kRecentListSection);
}

TEST(RecentFileList, NamesAreShownByFileNameInTheirFolderElseShortenedAfterTheRoot)
{
    const struct
    {
        const char* path;
        const char* folder;
        int length;
        const char* shown;
    } cases[] = {
        {"/media/messages/a.orv", "/media/messages", 30, "a.orv"},
        {"/media/messages/a.orv", "/Media/Messages/", 30, "a.orv"},
        {"/media/messages/sub/a.orv", "/media/messages", 30, "/media/messages/sub/a.orv"},
        {"/media/messages/a.orv", "", 30, "/media/messages/a.orv"},
        {"/one/two/three/four/five/six/a.orv", "", 30, "/.../three/four/five/six/a.orv"},
        {"/one/two/three/four/five/six/a.orv", "", 0, "/one/two/three/four/five/six/a.orv"},
        {"/one/two/abcdefghijklmnopqrstu.orv", "", 30, "/.../abcdefghijklmnopqrstu.orv"},
        {"/one/two/abcdefghijklmnopqrstuv.orv", "", 30, "abcdefghijklmnopqrstuv.orv"},
        {"\\media\\messages\\a.orv", "/media/messages", 30, "a.orv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CRecentFileList::DisplayName(QString::fromUtf8(c.path), QString::fromUtf8(c.folder), c.length),
                  QString::fromUtf8(c.shown));
    }
}

} // namespace
