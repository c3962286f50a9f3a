#include "objects2d/data/DataFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool ReadDataFile(const QString& path, QByteArray* bytes, QString* error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("no file");
        return false;
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check
    // below refuses it before anything is read.
    const FileDescriptor file(::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        *error = SystemError("cannot open");
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        *error = SystemError("cannot read");
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = QStringLiteral("not a regular file");
        return false;
    }
    if (info.st_size > kMaxDataFileBytes) {
        *error = QStringLiteral("file larger than %1 bytes").arg(kMaxDataFileBytes);
        return false;
    }
    bytes->clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = SystemError("cannot read");
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (bytes->size() + got > kMaxDataFileBytes) {
            *error = QStringLiteral("file larger than %1 bytes").arg(kMaxDataFileBytes);
            return false;
        }
        bytes->append(buffer, static_cast<qsizetype>(got));
    }
}
