// File streams: temporary files, SaveAs, end of file, 64-bit positions, and
// the path helpers.

#include "pel/PelTestSupport.h"
#include "pel/files/Clock.h"
#include "pel/files/FileStream.h"
#include "pel/files/PathHelpers.h"
#include "pel/strings/TextConversions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Held;
using orvia::test::TempDir;

WString Wide(const std::string& text)
{
    WString out;
    FromUtf8(out, text.c_str());
    return out;
}

std::string StreamPath(CFileStream* stream)
{
    IString* path = nullptr;
    EXPECT_EQ(stream->GetPath(&path), 0);
    std::string out;
    ToUtf8(out, path->GetString());
    path->Release();
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(PelFileStream, TemporaryFileIsPrivateAndDeletedWithTheStream)
{
    TempDir dir;
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    std::string path;
    {
        Held<CFileStream> stream(CFileStream::Create(true));
        ASSERT_EQ(stream->Open(nullptr, u"w+"), 0);
        path = StreamPath(stream.get());
        EXPECT_EQ(path.rfind(dir.path() + "/PEL", 0), 0u) << path;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(stream->Open(nullptr, u"w+"), PEL_E_FAIL) << "a second open";
    }
    EXPECT_FALSE(Exists(path));

    Held<CFileStream> refusing(CFileStream::Create(true));
    const std::string existing = dir.file("exists.txt");
    orvia::test::writeFile(existing, "x");
    EXPECT_EQ(refusing->Open(Wide(existing).c_str(), u"w+"), PEL_E_ACCESSDENIED);
    ::unsetenv("TMPDIR");
}

TEST(PelFileStream, SaveAsReopensWritableFilesReadWrite)
{
    TempDir dir;
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    const std::string final = dir.file("final.xml");
    {
        Held<CFileStream> stream(CFileStream::Create(true));
        ASSERT_EQ(stream->Open(nullptr, u"w+"), 0);
        int32_t written = 0;
        ASSERT_EQ(stream->Write("hello", 5, &written), 0);
        ASSERT_EQ(stream->SaveAs(Wide(final).c_str()), 0);
        EXPECT_FALSE(stream->IsTemporary());
        EXPECT_EQ(StreamPath(stream.get()), final);
        // Reopened with "r+": readable and writable, the data is there.
        char buffer[8] = {};
        int32_t read = 0;
        EXPECT_EQ(stream->Read(buffer, 5, &read), 0);
        EXPECT_EQ(std::string(buffer, 5), "hello");
        EXPECT_EQ(stream->Write("!", 1, &written), 0);
    }
    EXPECT_EQ(orvia::test::readFile(final), "hello!") << "after SaveAs the file stays";
    ::unsetenv("TMPDIR");
}

TEST(PelFileStream, ReadAtTheEndGivesTheEndOfFileResult)
{
    TempDir dir;
    const std::string path = dir.file("data.bin");
    orvia::test::writeFile(path, "0123456789");
    constexpr HRESULT kEndOfFile = 7;
    Held<CFileStream> stream(CFileStream::Create(false, kEndOfFile));
    char buffer[16];
    int32_t read = -1;
    EXPECT_EQ(stream->Read(buffer, 1, &read), PEL_E_NOTOPEN);
    ASSERT_EQ(stream->Open(Wide(path).c_str(), u"rb"), 0);
    EXPECT_EQ(stream->Read(buffer, -1, &read), PEL_E_NEGATIVECOUNT);
    ASSERT_EQ(stream->Seek(6, STREAM_SEEK_SET, nullptr), 0);
    EXPECT_EQ(stream->Read(buffer, 10, &read), 0);
    EXPECT_EQ(read, 4);
    read = -1;
    EXPECT_EQ(stream->Read(buffer, 10, &read), kEndOfFile);
    EXPECT_EQ(read, -1) << "nothing stored at the end";
    EXPECT_EQ(stream->Write("x", 1, nullptr), PEL_E_WRITEFAULT) << "opened for reading";
    EXPECT_EQ(stream->SetSize(0), PEL_E_NOTIMPL);
    StreamStat stat;
    EXPECT_EQ(stream->Stat(&stat, 0), PEL_E_NOTIMPL);
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), 0);
    EXPECT_EQ(stat.size, 10u);
    EXPECT_EQ(stat.type, STGTY_STREAM);

    Held<CFileStream> missing(CFileStream::Create(false));
    EXPECT_EQ(missing->Open(Wide(dir.file("none")).c_str(), u"rb"), PEL_E_FILENOTFOUND);
}

TEST(PelFileStream, SeeksBeyondFourGigabytesInASparseFile)
{
    TempDir dir;
    const std::string path = dir.file("sparse.bin");
    const uint64_t far = (5ULL << 30) + 3; // 5 GB + 3
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "Z", 1, static_cast<off_t>(far)), 1);
        ::close(fd);
    }
    Held<CFileStream> stream(CFileStream::Create(false));
    ASSERT_EQ(stream->Open(Wide(path).c_str(), u"rb"), 0);
    uint64_t position = 0;
    ASSERT_EQ(stream->Seek(static_cast<int64_t>(far), STREAM_SEEK_SET, &position), 0);
    EXPECT_EQ(position, far);
    char c = 0;
    int32_t read = 0;
    EXPECT_EQ(stream->Read(&c, 1, &read), 0);
    EXPECT_EQ(c, 'Z');
    ASSERT_EQ(stream->Seek(-1, STREAM_SEEK_END, &position), 0);
    EXPECT_EQ(position, far);
    ASSERT_EQ(stream->Seek(-static_cast<int64_t>(far), STREAM_SEEK_CUR, &position), 0);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, nullptr), PEL_STG_E_INVALIDFUNCTION);
}

TEST(PelFileStream, CopyToCopiesTheWholeFileFromItsStart)
{
    TempDir dir;
    const std::string path = dir.file("copy.bin");
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content.push_back(static_cast<char>('a' + i % 26));
    orvia::test::writeFile(path, content);
    Held<CFileStream> stream(CFileStream::Create(false));
    ASSERT_EQ(stream->Open(Wide(path).c_str(), u"rb"), 0);
    stream->Seek(500, STREAM_SEEK_SET, nullptr);
    Held<CMemoryStream> target(CMemoryStream::Create());
    uint64_t read = 0;
    uint64_t written = 0;
    EXPECT_EQ(stream->CopyTo(target.get(), -1, &read, &written), 0);
    EXPECT_EQ(read, 1000u);
    EXPECT_EQ(written, 1000u);
    EXPECT_EQ(target->BytesAsString(), content);
    EXPECT_EQ(stream->CopyTo(nullptr, -1, nullptr, nullptr), PEL_E_PLATFORM_INVALIDARG);

    void* out = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_IFileStream, &out), 0);
    static_cast<IFileStream*>(out)->Release();
    EXPECT_EQ(stream->QueryInterface(Guid{1, 2, 3, {}}, &out), PEL_E_NOINTERFACE);
}

TEST(PelPaths, FileNamesAndFolders)
{
    EXPECT_EQ(RemoveTagFromFileName("media/clip[3].tga"), "clip.tga");
    EXPECT_EQ(RemoveTagFromFileName("[3].tga"), "[3].tga");
    EXPECT_EQ(AddTagToFileName("media/clip.tga", "3"), "clip[3].tga");

    TempDir dir;
    EXPECT_FALSE(IsDirectory(Wide(dir.file("missing")).c_str()));
    const WString deep = Wide(dir.file("a/b/c"));
    EXPECT_TRUE(CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(IsDirectory(deep.c_str()));
    EXPECT_TRUE(CreateDirectoryTree(deep.c_str())) << "an existing folder";
    orvia::test::writeFile(dir.file("f"), "x");
    EXPECT_FALSE(CreateDirectoryTree(Wide(dir.file("f")).c_str())) << "a file in the way";
    EXPECT_EQ(FileExists(Wide(dir.file("f")).c_str()), 0);
    EXPECT_EQ(FileExists(Wide(dir.file("g")).c_str()), PEL_E_FILENOTFOUND);
    uint64_t time = 1;
    EXPECT_EQ(GetFileWriteTime(Wide(dir.file("g")).c_str(), time), PEL_E_FILENOTFOUND);
    EXPECT_EQ(time, 0u);
    EXPECT_EQ(GetFileWriteTime(Wide(dir.file("f")).c_str(), time), 0);
    EXPECT_GT(time, 116444736000000000ULL);
    TimeToFileTime(0, time);
    EXPECT_EQ(time, 116444736000000000ULL);

    std::string base = "/data/shows";
    EXPECT_EQ(CombinePath(base, "../logos/./a.png"), 0);
    EXPECT_EQ(base, "/data/logos/a.png");
    base = "/data";
    EXPECT_EQ(CombinePath(base, "/abs/x"), 0);
    EXPECT_EQ(base, "/abs/x");
    base = "/x";
    EXPECT_EQ(CombinePath(base, std::string(300, 'a').c_str()), PEL_E_INVALIDARG);

    ::setenv("TMPDIR", dir.path().c_str(), 1);
    WString temp;
    EXPECT_EQ(MakeTempFileName(temp), 0);
    std::string narrow;
    ToUtf8(narrow, temp.c_str());
    EXPECT_EQ(narrow.rfind(dir.path() + "/PEL", 0), 0u);
    EXPECT_EQ(FileExists(temp.c_str()), 0);
    ::unsetenv("TMPDIR");

    EXPECT_GT(GetCounterFrequency(), 0.0);
    EXPECT_GT(GetSeconds(), 0.0);
}

} // namespace
