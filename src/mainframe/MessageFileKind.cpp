#include "mainframe/MessageFileKind.h"

#include "platform/archive/LittleEndian.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr unsigned char kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Reads up to sizeof head bytes of the regular file at `path` into `head`;
// the system's error number when it cannot (EISDIR for a folder, EINVAL for
// a FIFO or a device), else 0. Opened without waiting: a FIFO in a
// message's place would otherwise hold the read, and the thread that reads,
// until some writer came.
int ReadMessageHead(const QString& path, unsigned char (&head)[8], std::size_t* got)
{
    const QByteArray local = path.toUtf8();
    int fd = -1;
    do {
        fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    struct stat info {};
    int failure = 0;
    if (::fstat(fd, &info) != 0)
        failure = errno;
    else if (!S_ISREG(info.st_mode))
        failure = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    while (failure == 0 && *got < sizeof head) {
        const ssize_t n = ::read(fd, head + *got, sizeof head - *got);
        if (n < 0 && errno != EINTR)
            failure = errno;
        if (n == 0)
            break;
        if (n > 0)
            *got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return failure;
}

} // namespace

int32_t GetMessageFileKind(const QString& path, int* error)
{
    if (error)
        *error = 0;
    unsigned char head[8] = {};
    std::size_t got = 0;
    const int failure = ReadMessageHead(path, head, &got);
    if (failure != 0) {
        if (error)
            *error = failure;
        return filekind::kMissing;
    }
    if (got == sizeof head && std::memcmp(head, kCompoundSignature, sizeof head) == 0)
        return filekind::kCompound;
    if (got < 4)
        return filekind::kTooShort;
    const uint32_t word = ReadLittleEndian32(head);
    const uint32_t low = word & 0xFFFFu;
    if (low == 0x4D27u)
        return filekind::kMacro;
    if (low != 0)
        return static_cast<int32_t>(word >> 16);
    return static_cast<int32_t>(word);
}

} // namespace orvia
