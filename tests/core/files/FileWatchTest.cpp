// The folder watch: the changes of registered files posted to their
// receivers, the file ids of CPathAndFileWatch, and the drag streams.

#include "core/files/DragStreams.h"
#include "core/files/PathAndFileWatch.h"
#include "platform/archive/MemFile.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace file_watch_test {

using orvia::CFileWatch;
using orvia::CPathAndFileWatch;

constexpr uint32_t kWatchMessage = 0x8000 + 1;
constexpr uint32_t kWatchWaitMs = 5000;

struct Posted
{
    uintptr_t id;
    intptr_t change;
    bool operator==(const Posted&) const = default;
};

class FileWatchTest : public ::testing::Test
{
protected:
    std::vector<Posted> posted;
    orvia::MessageReceiver receiver{[this](uint32_t message, uintptr_t wParam, intptr_t lParam,
                                           std::unique_ptr<orvia::MessagePayload>) -> intptr_t {
        if (message == kWatchMessage)
            posted.push_back({wParam, lParam});
        return 0;
    }};
    orvia::test::TempDir folder;

    QString Path(const char* name) const { return QString::fromStdString(folder.file(name)); }
    bool WaitFor(std::size_t count)
    {
        return orvia::WaitPumping([&] { return posted.size() >= count; }, kWatchWaitMs);
    }
};

TEST_F(FileWatchTest, ARenamePostsOldThenNewAndARewriteNothing)
{
    orvia::test::writeFile(folder.file("a.orv"), "one");
    CPathAndFileWatch watch;
    ASSERT_TRUE(watch.Watch(Path("a.orv"), receiver.Ref(), kWatchMessage));
    ASSERT_TRUE(watch.Watch(Path("b.orv"), receiver.Ref(), kWatchMessage));
    watch.ResumeAll();
    ASSERT_TRUE(WaitFor(1)) << "b.orv is missing at the start";
    EXPECT_EQ(posted, (std::vector<Posted>{{1, CFileWatch::kRemoved}}));
    posted.clear();
    orvia::test::writeFile(folder.file("a.orv"), "rewritten");
    orvia::WaitPumping([] { return false; }, 200);
    EXPECT_TRUE(posted.empty()) << "a rewrite is not reported";
    std::filesystem::rename(folder.file("a.orv"), folder.file("b.orv"));
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(posted, (std::vector<Posted>{{0, CFileWatch::kRenamedFrom}, {1, CFileWatch::kRenamedTo}}));
    posted.clear();
    std::filesystem::remove(folder.file("b.orv"));
    ASSERT_TRUE(WaitFor(1));
    EXPECT_EQ(posted, (std::vector<Posted>{{1, CFileWatch::kRemoved}}));
    watch.ClearAll();
    EXPECT_EQ(watch.FolderCount(), 0u);
}

TEST_F(FileWatchTest, OnePathInTwoCasesSharesTheWatchWithTwoIds)
{
    CPathAndFileWatch watch;
    ASSERT_TRUE(watch.Watch(Path("Clip.orv"), receiver.Ref(), kWatchMessage));
    ASSERT_TRUE(watch.Watch(Path("Clip.orv").toLower(), receiver.Ref(), kWatchMessage));
    EXPECT_EQ(watch.FolderCount(), 1u);
    EXPECT_EQ(watch.FileId(Path("Clip.orv")), 0);
    EXPECT_EQ(watch.FileId(Path("Clip.orv").toLower()), 1);
    ASSERT_TRUE(watch.Watch(Path("Clip.orv"), receiver.Ref(), kWatchMessage));
    EXPECT_EQ(watch.FileId(Path("Clip.orv")), 0) << "a known path keeps its id";
    EXPECT_FALSE(watch.Watch(QStringLiteral("no-folder.orv"), receiver.Ref(), kWatchMessage));
    EXPECT_TRUE(watch.Watch(QStringLiteral("C:\\Media\\x.orv"), receiver.Ref(), kWatchMessage))
        << "a stored path is split at its backslash";
    EXPECT_EQ(watch.FolderCount(), 2u);
    watch.ResumeAll();
    ASSERT_TRUE(WaitFor(4)) << "every registration's file is missing at the start";
    orvia::WaitPumping([] { return false; }, 100);
    posted.clear();
    orvia::test::writeFile(folder.file("CLIP.ORV"), "made");
    ASSERT_TRUE(WaitFor(3)) << "one name, three registrations (the first path was added twice)";
    EXPECT_EQ(posted, (std::vector<Posted>{{0, CFileWatch::kAdded}, {1, CFileWatch::kAdded}, {0, CFileWatch::kAdded}}));
}

TEST_F(FileWatchTest, UnwatchingTheLastNameOfAFolderEndsItsWatch)
{
    CPathAndFileWatch watch;
    ASSERT_TRUE(watch.Watch(Path("a.orv"), receiver.Ref(), kWatchMessage));
    ASSERT_TRUE(watch.Watch(Path("b.orv"), receiver.Ref(), kWatchMessage));
    EXPECT_EQ(watch.GetWatchedPath(1), Path("b.orv"));
    EXPECT_TRUE(watch.GetWatchedPath(9).isNull());
    watch.ResumeAll();
    ASSERT_TRUE(WaitFor(2));
    posted.clear();
    ASSERT_TRUE(watch.Unwatch(Path("A.ORV")));
    EXPECT_EQ(watch.FolderCount(), 1u);
    orvia::test::writeFile(folder.file("a.orv"), "made");
    orvia::test::writeFile(folder.file("b.orv"), "made");
    ASSERT_TRUE(WaitFor(1));
    orvia::WaitPumping([] { return false; }, 100);
    EXPECT_EQ(posted, (std::vector<Posted>{{1, CFileWatch::kAdded}})) << "a.orv is no longer reported";
    ASSERT_TRUE(watch.Unwatch(Path("b.orv")));
    EXPECT_EQ(watch.FolderCount(), 0u);
    EXPECT_EQ(watch.GetWatchedPath(1), Path("b.orv")) << "paths stay until ClearAll";
    EXPECT_FALSE(watch.Unwatch(QStringLiteral("no-folder.orv")));
    watch.ClearAll();
    EXPECT_TRUE(watch.GetWatchedPath(1).isNull());
}

TEST_F(FileWatchTest, AStoppedWatchEndsAtOnce)
{
    CFileWatch watch(QString::fromStdString(folder.path()));
    EXPECT_TRUE(watch.IsWatching());
    watch.Start();
    EXPECT_TRUE(watch.Stop());
    CFileWatch missing(Path("no such folder"));
    EXPECT_FALSE(missing.IsWatching());
    missing.AddFile(QStringLiteral("X"), receiver.Ref(), kWatchMessage, 7);
    missing.Start();
    ASSERT_TRUE(WaitFor(1)) << "the start's report still runs";
    EXPECT_EQ(posted.front(), (Posted{7, CFileWatch::kRemoved}));
}

TEST(DragStreams, ShortReadsAnswerFalseAndKeepTheOutput)
{
    CMemFile written;
    orvia::WriteArchiveDWord(written, 0x01020304);
    orvia::WriteArchiveString(written, "abc");
    const auto data = written.GetData();
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    ASSERT_EQ(bytes.size(), 11u);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CMemFile read(std::span<const uint8_t>(bytes.data(), cut));
        uint32_t word = 77;
        std::string text = "kept";
        const bool wordRead = orvia::ReadArchiveDWord(read, &word);
        EXPECT_EQ(wordRead, cut >= 4) << cut;
        EXPECT_EQ(word, wordRead ? 0x01020304u : 77u);
        EXPECT_FALSE(orvia::ReadArchiveString(read, &text)) << cut;
        EXPECT_EQ(text, "kept");
    }
    // A length past the bytes present is refused before anything is read.
    CMemFile huge;
    orvia::WriteArchiveDWord(huge, 0xFFFFFFF0u);
    huge.SeekToBegin();
    std::string text;
    EXPECT_FALSE(orvia::ReadArchiveString(huge, &text));
}

TEST(DragStreams, TheFileRecordReadsBackAndRefusesABadCount)
{
    const std::vector<std::string> paths{"/media/00000001.orv", "/media/b.orv"};
    std::vector<std::string> read;
    ASSERT_TRUE(orvia::ReadDraggedFiles(orvia::WriteDraggedFiles(paths), &read));
    EXPECT_EQ(read, paths);
    std::vector<uint8_t> bad = orvia::WriteDraggedFiles(paths);
    bad[0] = 0xFF;
    bad[3] = 0x7F;
    EXPECT_FALSE(orvia::ReadDraggedFiles(bad, &read));
    EXPECT_FALSE(orvia::ReadDraggedFiles({}, &read));
}

} // namespace file_watch_test
