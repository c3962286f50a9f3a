#pragma once

// CFile: a byte stream with a position. CFile itself is a file on disk opened
// by path; CMemFile keeps its bytes in memory. Archives read and write through
// this interface.
//
// Errors are thrown as CFileException (by value, see Exception.h), except by
// Open, which reports them through its result and optional exception object.
// Read returns fewer bytes than asked only at the end of the file.
//
// On this system the share flags are accepted and not enforced (POSIX has no
// mandatory sharing modes), typeText reads and writes bytes unchanged, and
// every handle is closed on exec whatever modeNoInherit says. Paths are UTF-8
// (QString paths are converted to UTF-8).

#include "platform/archive/FileException.h"
#include "platform/archive/FileStatus.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

class CFile
{
public:
    enum OpenFlags : uint32_t {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : uint32_t { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile();
    // Opens the file; throws CFileException when it cannot.
    CFile(const QString& path, uint32_t openFlags);
    CFile(const std::string& utf8Path, uint32_t openFlags);
    CFile(const char* utf8Path, uint32_t openFlags);
    // Closes an open file; a failure to close is logged, not thrown.
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a disk file; false when it cannot, with the reason in *pError.
    virtual bool Open(const QString& path, uint32_t openFlags, CFileException* pError = nullptr);
    bool Open(const std::string& utf8Path, uint32_t openFlags, CFileException* pError = nullptr);
    bool Open(const char* utf8Path, uint32_t openFlags, CFileException* pError = nullptr);

    // Reads up to count bytes; fewer only at the end of the file.
    virtual std::size_t Read(void* buffer, std::size_t count);
    // Writes all count bytes or throws.
    virtual void Write(const void* buffer, std::size_t count);
    // Moves the position (from begin, current or end); returns the new position.
    virtual uint64_t Seek(int64_t offset, uint32_t from);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    // Cuts or extends (with zero bytes) the file.
    virtual void SetLength(uint64_t newLength);
    // Commits written data to the device.
    virtual void Flush();
    // Closes the file; throws when the system reports an error on close.
    virtual void Close();
    // Closes the file without reporting errors.
    virtual void Abort();

    // What the stream allows. Archives check these before they start.
    virtual bool IsReadable() const;
    virtual bool IsWritable() const;
    // Whether GetLength and Seek work (false for pipes and sockets).
    virtual bool IsSeekable() const;

    virtual bool IsOpen() const { return m_hFile != hFileNull; }
    int GetHandle() const { return m_hFile; }

    virtual QString GetFilePath() const { return m_strFilePath; }
    QString GetFileName() const;
    virtual void SetFilePath(const QString& path) { m_strFilePath = path; }

    // Status of the open file; false when it is not a disk file or not open.
    virtual bool GetStatus(CFileStatus& status) const;
    static bool GetStatus(const QString& path, CFileStatus& status);

protected:
    // Throws the CFileException for errno (with this file's path).
    [[noreturn]] void ThrowOsError(int osError) const;
    // Throws when the file is not open.
    void CheckOpen() const;

    int m_hFile = hFileNull;
    uint32_t m_openFlags = 0;
    bool m_seekable = false;
    QString m_strFilePath;
};
