#include "app/CommandLineFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

QString CommandLineFile::Problem(const QString& path)
{
    const QByteArray name = path.toUtf8();
    // O_NONBLOCK: an open of a FIFO without a writer returns at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(error));
    }
    struct stat info = {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!known)
        return QString::fromLocal8Bit(std::strerror(error));
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("not a regular file");
    return {};
}

} // namespace orvia
