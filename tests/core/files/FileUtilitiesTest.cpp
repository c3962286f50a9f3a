// Paths for display and for files, the trash, settings trees, system error
// texts, window rectangles on monitors and control registration.

#include "core/files/ControlRegistration.h"
#include "core/files/FileRemoval.h"
#include "core/files/MonitorRect.h"
#include "core/files/PathText.h"
#include "core/files/SystemError.h"
#include "core/files/WidePaths.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orvia::test::TempDir;

bool Exists(const std::string& path)
{
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

TEST(WidePaths, FileNamesRootsAndComparisons)
{
    EXPECT_EQ(orvia::GetFileNameWide(u"C:\\msgs\\file.orv", nullptr, 0), 9);
    EXPECT_EQ(orvia::GetFileNameWide(u"/srv/x/file.orv", nullptr, 0), 9);
    char16_t buffer[5] = {};
    EXPECT_EQ(orvia::GetFileNameWide(u"dir/file.orv", buffer, 5), 0);
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("file")) << "cut to the buffer, terminated";
    EXPECT_EQ(orvia::GetFileTitleWide(u"D:\\a\\Été.orv", nullptr, 0), 8);
    EXPECT_THROW(orvia::GetFileNameWide(nullptr, buffer, 5), std::invalid_argument);

    EXPECT_EQ(orvia::GetRootWide(QStringLiteral("C:\\dir\\f")), QStringLiteral("C:\\"));
    EXPECT_EQ(orvia::GetRootWide(QStringLiteral("\\\\server\\share\\dir")), QStringLiteral("\\\\server\\share"));
    EXPECT_EQ(orvia::GetRootWide(QStringLiteral("/srv/x")), QStringLiteral("/"));
    EXPECT_EQ(orvia::GetRootWide(QStringLiteral("rel/x")), QString());
    EXPECT_TRUE(orvia::ComparePathWide(QStringLiteral("C:\\Msgs\\A.orv"), QStringLiteral("c:\\msgs\\a.ORV")));
    EXPECT_FALSE(orvia::ComparePathWide(QStringLiteral("C:\\Msgs\\A.orv"), QStringLiteral("C:\\Msgs\\B.orv")));
}

TEST(WidePaths, FullPathsAndOpenFilesHaveNoLengthLimit)
{
    TempDir dir;
    QString full;
    const std::string deep = dir.path() + "/" + std::string(300, 'n') + "/../f.txt";
    const QString deepWide = QString::fromStdString(deep);
    EXPECT_TRUE(orvia::FullPathWide(&full, reinterpret_cast<const char16_t*>(deepWide.utf16())));
    EXPECT_EQ(full, QString::fromStdString(dir.file("f.txt")));
    EXPECT_FALSE(orvia::FullPathWide(&full, u""));

    const std::string name = dir.file(std::string(200, 'x') + "\u00e9.txt");
    const int fd = ::open(name.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    QString opened;
    EXPECT_TRUE(orvia::GetFileNameFromHandle(fd, &opened));
    EXPECT_EQ(opened, QFile::decodeName(QByteArray::fromStdString(name)));
    ::close(fd);
    EXPECT_FALSE(orvia::GetFileNameFromHandle(fd, &opened));
}

TEST(PathText, CompactPathShortensToTheMaximum)
{
    struct Case
    {
        const char* path;
        int maximum;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Company\\Templates\\Message.txt", 30, "C:\\Program File...\\Message.txt"},
        {"C:\\short.txt", 30, "C:\\short.txt"},
        // The last component alone exceeds the room: it is cut.
        {"C:\\a\\AVeryLongMessageFileName.orv", 16, "C:\\...\\AVeryLong"},
        // The joint takes the path's own separator.
        {"/srv/orvia/messages/news/headline.orv", 24, "/srv/orv.../headline.orv"},
        {"NoSeparatorsAtAllInThisName", 10, "NoSepar..."},
    };
    for (const Case& c : cases) {
        const std::string got = orvia::CompactPath(c.path, c.maximum);
        EXPECT_EQ(got, c.expected) << c.path;
        if (std::string(c.path).size() > static_cast<std::size_t>(c.maximum)) {
            EXPECT_EQ(got.size(), static_cast<std::size_t>(c.maximum)) << c.path;
        }
    }
}

TEST(PathText, FileNamesAndExtensions)
{
    EXPECT_EQ(orvia::FileNameFromPath("C:\\msgs\\news.orv"), "news.orv");
    EXPECT_EQ(orvia::FileNameFromPath("news.orv"), "news.orv");
    std::string path = "C:\\msgs.v2\\news.orv";
    orvia::ChangeExtension(&path, "bak");
    EXPECT_EQ(path, "C:\\msgs.v2\\news.bak");
    path = "/srv/msgs.v2/news";
    orvia::ChangeExtension(&path, ".orv");
    EXPECT_EQ(path, "/srv/msgs.v2/news.orv") << "a dot in a folder is not the extension";
    orvia::ChangeExtension(nullptr, "x");
    orvia::ChangeExtension(&path, nullptr);
    EXPECT_EQ(path, "/srv/msgs.v2/news.orv");

    TempDir dir;
    orvia::test::writeFile(dir.file("Message.ORV"), "m");
    EXPECT_EQ(orvia::GetLongPathName(dir.file("message.orv")), dir.file("Message.ORV"));
    EXPECT_EQ(orvia::GetLongPathName(dir.file("missing.orv")), dir.file("missing.orv"));
    EXPECT_FALSE(orvia::GetVolumePathName(dir.file("Message.ORV")).empty());
    EXPECT_TRUE(orvia::GetVolumePathName(dir.file("gone/x")).empty());
}

TEST(FileRemoval, TheTrashKeepsTheFileAndWhereItWas)
{
    TempDir dir;
    const std::string dataHome = dir.file("data");
    const orvia::EnvLookup env = [&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "XDG_DATA_HOME")
            return dataHome;
        return std::nullopt;
    };
    const std::string file = dir.file("old message.orv");
    orvia::test::writeFile(file, "one");
    EXPECT_NE(orvia::DeleteFileToRecycleBin(file.c_str(), true, env), 0);
    EXPECT_FALSE(Exists(file));
    const std::string trash = orvia::TrashFolder(env);
    EXPECT_EQ(orvia::test::readFile(trash + "/files/old message.orv"), "one");
    const std::string info = orvia::test::readFile(trash + "/info/old message.orv.trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=" + dir.path() + "/old%20message.orv\nDeletionDate="), std::string::npos)
        << info;

    // A second file of the same name takes another trash name.
    orvia::test::writeFile(file, "two");
    EXPECT_NE(orvia::DeleteFileToRecycleBin(file.c_str(), true, env), 0);
    EXPECT_EQ(orvia::test::readFile(trash + "/files/old message.2.orv"), "two");
    EXPECT_EQ(orvia::test::readFile(trash + "/files/old message.orv"), "one");

    // Without undo it is gone for good.
    orvia::test::writeFile(file, "three");
    EXPECT_NE(orvia::DeleteFileToRecycleBin(file.c_str(), false, env), 0);
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(trash + "/files/old message.3.orv"));
    EXPECT_EQ(orvia::DeleteFileToRecycleBin(file.c_str(), true, env), 0) << "nothing left to delete";
    EXPECT_EQ(orvia::DeleteFileToRecycleBin(nullptr, true, env), 0);
}

TEST(FileRemoval, ASettingsTreeGoesWithEveryLevelBelowIt)
{
    TempDir dir;
    CRegistryStore store(dir.file("registry.reg"));
    store.SetDword(QStringLiteral("Tools\\Plug\\Deeper\\Deepest"), QStringLiteral("v"), 1);
    store.SetDword(QStringLiteral("Tools\\Plug\\Other"), QStringLiteral("v"), 2);
    store.SetDword(QStringLiteral("Tools"), QStringLiteral("kept"), 3);
    EXPECT_TRUE(orvia::DeleteRegistryKey(store, QStringLiteral("Tools\\Plug")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Tools\\Plug")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Tools\\Plug\\Deeper\\Deepest")));
    EXPECT_EQ(store.GetDword(QStringLiteral("Tools"), QStringLiteral("kept"), 0), 3u);
    EXPECT_TRUE(orvia::DeleteRegistryKey(store, QStringLiteral("Tools\\Plug"))) << "already gone counts as done";
    // Written through: a fresh reader of the file sees the tree gone.
    CRegistryStore reread(dir.file("registry.reg"));
    ASSERT_TRUE(reread.Load());
    EXPECT_FALSE(reread.KeyExists(QStringLiteral("Tools\\Plug\\Other")));
}

TEST(SystemError, TheOperationAndTheErrorsText)
{
    std::string out;
    orvia::FormatSystemError("open", ENOENT, &out);
    EXPECT_EQ(out, "open failed: No such file or directory");
    EXPECT_EQ(orvia::FormatSystemError("write", 99999), "write failed; Unknown Error");
}

TEST(MonitorRect, WholeAndTopEdgeTestsUseStrictEdges)
{
    const std::vector<QRect> areas{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    EXPECT_FALSE(orvia::IsRectOnMonitor(0, 0, 1920, 1040, true, areas)) << "equal to a work area";
    EXPECT_TRUE(orvia::IsRectOnMonitor(1, 1, 1919, 1039, true, areas));
    EXPECT_FALSE(orvia::IsRectOnMonitor(100, 0, 500, 300, false, areas)) << "top on the area's top edge";
    EXPECT_TRUE(orvia::IsRectOnMonitor(100, 1, 500, 300, false, areas));
    EXPECT_TRUE(orvia::IsRectOnMonitor(1800, 10, 2400, 5000, false, areas)) << "overlaps, its top inside";
    EXPECT_FALSE(orvia::IsRectOnMonitor(3200, 10, 3400, 300, false, areas)) << "right of every area";
    EXPECT_FALSE(orvia::IsRectOnMonitor(1, 1, 2, 2, false, {}));
}

TEST(ControlRegistration, OnlyTheProgramsFolderIsSearched)
{
    TempDir dir;
    orvia::PromptCollector prompts;
    // A library of that name on the search path is never looked for.
    EXPECT_FALSE(orvia::RegisterOcx("libc.so.6", dir.path()));
    EXPECT_FALSE(orvia::RegisterOcx("../escape.so", dir.path()));
    orvia::test::writeFile(dir.file("broken.ocx"), "not a library");
    EXPECT_FALSE(orvia::RegisterOcx("broken.ocx", dir.path()));
    // A library in the folder that has no registration entry.
    QFile::copy(QStringLiteral("/lib/x86_64-linux-gnu/libm.so.6"), QString::fromStdString(dir.file("plain.so")));
    EXPECT_FALSE(orvia::RegisterOcx("plain.so", dir.path()));
    const auto records = prompts.Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].text, QStringLiteral("Cannot locate registration function"));
    EXPECT_EQ(records[0].text, QStringLiteral("File not found in either executing directory or path"));
    EXPECT_EQ(records[0].caption, QStringLiteral("Error registering libc.so.6!"));
    EXPECT_EQ(records[2].text, QStringLiteral("Cannot load OCX"));
}

} // namespace
