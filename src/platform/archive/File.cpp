#include "platform/archive/File.h"

#include "platform/log/Logger.h"
#include "platform/codepages/CodePage.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kAccessMask = 0x0003;

// open(2) flags for the access and creation bits; -1 for an invalid access value.
int PosixOpenFlags(uint32_t openFlags)
{
    int flags = O_CLOEXEC;
    switch (openFlags & kAccessMask) {
    case CFile::modeRead: flags |= O_RDONLY; break;
    case CFile::modeWrite: flags |= O_WRONLY; break;
    case CFile::modeReadWrite: flags |= O_RDWR; break;
    default: return -1;
    }
    if (openFlags & CFile::modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & CFile::modeNoTruncate)) {
            flags |= O_TRUNC;
        }
    }
    return flags;
}

void FillStatus(const struct stat& st, const QString& path, CFileStatus& status)
{
    status.m_ctime = st.st_ctime;
    status.m_mtime = st.st_mtime;
    status.m_atime = st.st_atime;
    status.m_size = static_cast<uint64_t>(st.st_size);
    status.m_isDirectory = S_ISDIR(st.st_mode);
    status.m_readOnly = !path.isEmpty() && ::access(orvia::Utf16ToUtf8(path).c_str(), W_OK) != 0;
    status.m_szFullName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

CFile::CFile() = default;

CFile::CFile(const QString& path, uint32_t openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error)) {
        throw error;
    }
}

CFile::CFile(const std::string& utf8Path, uint32_t openFlags)
    : CFile(QString::fromStdString(utf8Path), openFlags)
{
}

CFile::CFile(const char* utf8Path, uint32_t openFlags)
    : CFile(QString::fromUtf8(utf8Path), openFlags)
{
}

CFile::~CFile()
{
    if (m_hFile == hFileNull) {
        return;
    }
    if (::close(m_hFile) != 0) {
        const int err = errno;
        CLogger::Instance().Log(15, "File", "Closing %s failed: errno %d",
                                orvia::Utf16ToUtf8(m_strFilePath).c_str(), err);
    }
    m_hFile = hFileNull;
}

bool CFile::Open(const std::string& utf8Path, uint32_t openFlags, CFileException* pError)
{
    return Open(QString::fromStdString(utf8Path), openFlags, pError);
}

bool CFile::Open(const char* utf8Path, uint32_t openFlags, CFileException* pError)
{
    return Open(QString::fromUtf8(utf8Path), openFlags, pError);
}

bool CFile::Open(const QString& path, uint32_t openFlags, CFileException* pError)
{
    auto fail = [&](int cause, int osError) {
        if (pError) {
            *pError = CFileException(cause, osError, path);
        }
        return false;
    };
    if (m_hFile != hFileNull) {
        return fail(CFileException::genericException, EBUSY);
    }
    const int flags = PosixOpenFlags(openFlags);
    if (flags < 0 || path.isEmpty()) {
        return fail(CFileException::badPath, EINVAL);
    }
    const std::string utf8 = orvia::Utf16ToUtf8(path);
    int fd;
    do {
        fd = ::open(utf8.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        return fail(CFileException::OsErrorToCause(err), err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // A folder opens on POSIX but is no file to read or write.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(CFileException::accessDenied, err);
    }
    m_hFile = fd;
    m_openFlags = openFlags;
    m_seekable = S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
    m_strFilePath = path;
    return true;
}

void CFile::ThrowOsError(int osError) const
{
    CFileException::ThrowOsError(osError, m_strFilePath);
}

void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull) {
        throw CFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    }
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    CheckOpen();
    if (!IsReadable()) {
        throw CFileException(CFileException::accessDenied, EBADF, m_strFilePath);
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_hFile, out + done, count - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            ThrowOsError(errno);
        }
    }
    return done;
}

void CFile::Write(const void* buffer, std::size_t count)
{
    CheckOpen();
    if (!IsWritable()) {
        throw CFileException(CFileException::accessDenied, EBADF, m_strFilePath);
    }
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_hFile, in + done, count - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0) {
            ThrowOsError(ENOSPC);
        } else if (errno != EINTR) {
            ThrowOsError(errno);
        }
    }
}

uint64_t CFile::Seek(int64_t offset, uint32_t from)
{
    CheckOpen();
    int whence;
    switch (from) {
    case begin: whence = SEEK_SET; break;
    case current: whence = SEEK_CUR; break;
    case end: whence = SEEK_END; break;
    default: throw CFileException(CFileException::badSeek, EINVAL, m_strFilePath);
    }
    const off_t pos = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        const int err = errno;
        // A position before the start is a bad seek, not a bad path.
        throw CFileException(CFileException::badSeek, err, m_strFilePath);
    }
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetPosition() const
{
    CheckOpen();
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) {
        throw CFileException(CFileException::badSeek, errno, m_strFilePath);
    }
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const
{
    CheckOpen();
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) {
        ThrowOsError(errno);
    }
    return static_cast<uint64_t>(st.st_size);
}

void CFile::SetLength(uint64_t newLength)
{
    CheckOpen();
    if (newLength > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) {
        throw CFileException(CFileException::badSeek, EINVAL, m_strFilePath);
    }
    int rc;
    do {
        rc = ::ftruncate(m_hFile, static_cast<off_t>(newLength));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ThrowOsError(errno);
    }
}

void CFile::Flush()
{
    CheckOpen();
    // Pipes, sockets and character devices cannot be synced; there is nothing to commit.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) {
        ThrowOsError(errno);
    }
}

void CFile::Close()
{
    if (m_hFile == hFileNull) {
        return;
    }
    const int fd = m_hFile;
    m_hFile = hFileNull;
    // The handle is gone after close even when it reports an error (EINTR included).
    if (::close(fd) != 0 && errno != EINTR) {
        ThrowOsError(errno);
    }
}

void CFile::Abort()
{
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
        m_hFile = hFileNull;
    }
}

bool CFile::IsReadable() const
{
    return IsOpen() && (m_openFlags & kAccessMask) != modeWrite;
}

bool CFile::IsWritable() const
{
    return IsOpen() && (m_openFlags & kAccessMask) != modeRead;
}

bool CFile::IsSeekable() const
{
    return IsOpen() && m_seekable;
}

QString CFile::GetFileName() const
{
    const QString path = GetFilePath();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool CFile::GetStatus(CFileStatus& status) const
{
    struct stat st {};
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0) {
        return false;
    }
    FillStatus(st, m_strFilePath, status);
    return true;
}

bool CFile::GetStatus(const QString& path, CFileStatus& status)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(orvia::Utf16ToUtf8(path).c_str(), &st) != 0) {
        return false;
    }
    FillStatus(st, path, status);
    return true;
}
