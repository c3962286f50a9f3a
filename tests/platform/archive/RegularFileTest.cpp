#include "platform/archive/RegularFile.h"

#include "support/FifoRescue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

using orvia::ReadRegularFileHead;
using orvia::ReadWholeRegularFile;
using orvia::test::TempDir;

// What is no regular file is refused with its reason and leaves the bytes
// as they were; a FIFO answers at once (the rescue lets a waiting open go
// on, so a read that waited would come back as an empty file instead).
TEST(RegularFile, OnlyARegularFileIsRead)
{
    TempDir folder;
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    orvia::test::FifoRescue rescue(fifo);
    struct Case
    {
        std::string path;
        int error;
    };
    for (const Case& c : {Case{folder.path(), EISDIR}, Case{fifo, EINVAL}, Case{folder.file("missing"), ENOENT}}) {
        SCOPED_TRACE(c.path);
        std::string bytes = "kept";
        EXPECT_EQ(ReadRegularFileHead(c.path, 4, bytes), c.error);
        EXPECT_EQ(ReadWholeRegularFile(c.path, 1024, bytes), c.error);
        EXPECT_EQ(bytes, "kept");
    }
}

TEST(RegularFile, TheHeadIsCutAndTheWholeFileKeepsToItsLimit)
{
    TempDir folder;
    const std::string path = folder.file("message");
    orvia::test::writeFile(path, "0123456789");
    std::string bytes;
    EXPECT_EQ(ReadRegularFileHead(path, 4, bytes), 0);
    EXPECT_EQ(bytes, "0123");
    EXPECT_EQ(ReadRegularFileHead(path, 100, bytes), 0);
    EXPECT_EQ(bytes, "0123456789") << "a shorter file is read whole";
    EXPECT_EQ(ReadWholeRegularFile(path, 10, bytes), 0);
    EXPECT_EQ(bytes, "0123456789");
    bytes = "kept";
    EXPECT_EQ(ReadWholeRegularFile(path, 9, bytes), EFBIG);
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(ReadWholeRegularFile(path, std::string::npos, bytes), 0);
    EXPECT_EQ(bytes, "0123456789");
}

} // namespace
