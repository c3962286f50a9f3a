// The streams under the archive: disk files and memory files.

#include "ArchiveTestSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

using orvia::test::readFile;
using orvia::test::TempDir;
using orvia::test::writeFile;

TEST(ArchiveFile, OpenFailuresReportCauseAndErrno)
{
    TempDir dir;
    struct OpenCase
    {
        const char* name;
        std::string path;
        uint32_t flags;
        int cause;
        int osError;
    };
    const OpenCase cases[] = {
        {"missing file", dir.file("missing.orv"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {"missing folder", dir.file("no/such.orv"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound, ENOENT},
        {"a folder", dir.path(), CFile::modeRead, CFileException::accessDenied, EISDIR},
        {"read and write bits both set", dir.file("x"), 3, CFileException::badPath, EINVAL},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_EQ(error.m_strFileName, QString::fromStdString(c.path));
    }
    try {
        CFile file(dir.file("missing.orv"), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find("missing.orv"), std::string::npos);
    }
}

TEST(ArchiveFile, ReadWriteSeekAndLength)
{
    TempDir dir;
    const std::string path = dir.file("data.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        file.Write("hello world", 11);
        EXPECT_EQ(file.GetPosition(), 11u);
        EXPECT_EQ(file.GetLength(), 11u);
        EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
        char word[5];
        EXPECT_EQ(file.Read(word, 5), 5u);
        EXPECT_EQ(std::string(word, 5), "world");
        EXPECT_EQ(file.Read(word, 5), 0u);   // at the end
        file.SetLength(5);
        EXPECT_EQ(file.GetLength(), 5u);
        try {
            file.Seek(-1, CFile::begin);
            FAIL() << "seek before the start";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::badSeek);
        }
        file.Flush();
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(readFile(path), "hello");

    // modeNoTruncate keeps the content; modeCreate alone empties the file.
    {
        CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        file.SeekToEnd();
        file.Write("!", 1);
    }
    EXPECT_EQ(readFile(path), "hello!");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(readFile(path), "");
}

TEST(ArchiveFile, WritingAReadOnlyFileRaisesAccessDenied)
{
    TempDir dir;
    const std::string path = dir.file("ro.bin");
    writeFile(path, "abc");
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_TRUE(file.IsReadable());
    EXPECT_FALSE(file.IsWritable());
    try {
        file.Write("x", 1);
        FAIL() << "wrote to a file opened for reading";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    // An archive refuses to store there before anything is written.
    try {
        CArchive ar(&file, CArchive::store);
        FAIL() << "store archive over a read-only file";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
        EXPECT_EQ(e.m_strFileName, QString::fromStdString(path));
    }
}

TEST(ArchiveFile, StatusGivesSizeAndTimes)
{
    TempDir dir;
    const std::string path = dir.file("status.bin");
    writeFile(path, "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(QString::fromStdString(path), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_GT(status.m_mtime, 0);
    EXPECT_FALSE(status.m_isDirectory);
    EXPECT_EQ(status.m_szFullName, QString::fromStdString(path));
    EXPECT_FALSE(CFile::GetStatus(QString::fromStdString(dir.file("none")), status));
}

TEST(ArchiveFile, ArchiveOnDiskRoundTripAndFlushGivesReadAheadBack)
{
    TempDir dir;
    const std::string path = dir.file("message.orv");
    CTestPoint point(7, 8);
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(ar.m_strFileName, QString::fromStdString(path));
        ar << uint32_t(2) << &point << std::string("tail");
        ar.Close();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    uint32_t version = 0;
    ar >> version;
    EXPECT_EQ(version, 2u);
    EXPECT_FALSE(ar.IsBufferEmpty());   // the whole small file was read ahead
    ar.Flush();
    EXPECT_TRUE(ar.IsBufferEmpty());
    EXPECT_EQ(file.GetPosition(), 4u);
    // The caller may move the file itself after a flush; the archive follows.
    file.Seek(0, CFile::begin);
    ar >> version;
    EXPECT_EQ(version, 2u);
    CTestPoint* back = nullptr;
    ar >> back;
    std::unique_ptr<CTestPoint> owner(back);
    std::string tail;
    ar >> tail;
    EXPECT_EQ(back->m_x, 7);
    EXPECT_EQ(tail, "tail");
    ar.Close();
}

TEST(ArchiveFile, DestructorFlushesWhatWasStored)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << uint16_t(0x0201);
    }
    EXPECT_EQ(file.GetLength(), 2u);

    CMemFile kept;
    {
        CArchive ar(&kept, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << uint16_t(1);
    }
    EXPECT_EQ(kept.GetLength(), 0u);
}

TEST(ArchiveMemFile, GrowsSeeksPastTheEndAndCuts)
{
    CMemFile file(16);
    file.Write("abc", 3);
    EXPECT_EQ(file.Seek(5, CFile::current), 8u);
    file.Write("z", 1);
    ASSERT_EQ(file.GetLength(), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData().data()), 9), std::string("abc\0\0\0\0\0z", 9));

    std::string big(100000, 'q');
    file.Write(big.data(), big.size());
    EXPECT_EQ(file.GetLength(), 100009u);

    file.SetLength(4);
    EXPECT_EQ(file.GetPosition(), 4u);
    file.SetLength(6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData().data()), 6), std::string("abc\0\0\0", 6));

    file.SeekToBegin();
    char out[10];
    EXPECT_EQ(file.Read(out, sizeof out), 6u);
    EXPECT_THROW(file.Seek(-7, CFile::end), CFileException);

    const uint64_t length = file.GetLength();
    uint8_t* data = file.Detach();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(data[0], 'a');
    std::free(data);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(ArchiveMemFile, AttachedMemoryKeepsItsLimits)
{
    uint8_t fixed[4] = {1, 2, 3, 4};
    CMemFile file;
    file.Attach(fixed, sizeof fixed);
    file.Seek(2, CFile::begin);
    file.Write("xy", 2);
    EXPECT_EQ(fixed[2], 'x');
    try {
        file.Write("!", 1);
        FAIL() << "wrote past an attached buffer";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    EXPECT_EQ(file.Detach(), fixed);

    const uint8_t constant[2] = {9, 9};
    CMemFile readOnly{std::span<const uint8_t>(constant)};
    EXPECT_FALSE(readOnly.IsWritable());
    try {
        readOnly.Write("!", 1);
        FAIL() << "wrote to read-only memory";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    uint8_t got[2] = {};
    EXPECT_EQ(readOnly.Read(got, 2), 2u);
    EXPECT_EQ(got[1], 9);
}
