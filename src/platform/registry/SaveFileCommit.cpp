#include "platform/registry/SaveFileCommit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvia {

namespace {

// A device or a pipe, written as it is. Opened without waiting, so that a
// pipe nobody reads fails at once instead of holding the caller for good.
bool WriteStream(const QString& path, const QByteArray& bytes, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    bool written = fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (written && left > 0) {
        const ssize_t put = ::write(fd, data, static_cast<size_t>(left));
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        if (written) {
            data += put;
            left -= put;
        }
    }
    const int cause = written ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && written)
        written = false;
    if (!written && error)
        *error = QString::fromLocal8Bit(std::strerror(cause != 0 ? cause : errno));
    return written;
}

} // namespace

bool CommitWhole(QSaveFile& file)
{
    // A failed flush keeps its error; the temporary file goes with `file`.
    return file.flush() && file.commit();
}

bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return WriteStream(path, bytes, error);
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && CommitWhole(file);
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

} // namespace orvia
