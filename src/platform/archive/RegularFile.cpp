#include "platform/archive/RegularFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr std::size_t kReadChunkBytes = 65536;

int OpenWithoutWaiting(const std::string& localPath)
{
    int fd = -1;
    do {
        fd = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0 for a regular file, else why it is not read.
int RegularFileFailure(int fd, std::size_t* size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    *size = static_cast<std::size_t>(info.st_size);
    return 0;
}

int ReadUpTo(int fd, std::size_t most, std::string& read)
{
    char chunk[kReadChunkBytes];
    while (read.size() < most) {
        const std::size_t want = std::min(sizeof chunk, most - read.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        read.append(chunk, static_cast<std::size_t>(got));
    }
    return 0;
}

// At most `most` bytes of the regular file; EFBIG for a file larger than
// `limit`, found before anything is read or when it grew while read.
int ReadRegular(const std::string& localPath, std::size_t most, std::size_t limit, std::string& bytes)
{
    const int fd = OpenWithoutWaiting(localPath);
    if (fd < 0)
        return errno;
    std::size_t size = 0;
    std::string read;
    int failure = RegularFileFailure(fd, &size);
    if (failure == 0 && size > limit)
        failure = EFBIG;
    if (failure == 0) {
        read.reserve(std::min(size, most));
        failure = ReadUpTo(fd, most, read);
        if (failure == 0 && read.size() > limit)
            failure = EFBIG;
    }
    ::close(fd);
    if (failure == 0)
        bytes = std::move(read);
    return failure;
}

} // namespace

int ReadRegularFileHead(const std::string& localPath, std::size_t most, std::string& bytes)
{
    return ReadRegular(localPath, most, std::string::npos, bytes);
}

int ReadWholeRegularFile(const std::string& localPath, std::size_t limit, std::string& bytes)
{
    // One byte past the limit tells a file that grew from one that fits.
    const std::size_t most = limit == std::string::npos ? limit : limit + 1;
    return ReadRegular(localPath, most, limit, bytes);
}

} // namespace orvia
