#include "media/quicktime/MovieFileUse.h"

#include "platform/log/Logger.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace orvia::qt {

bool IsFileInUse(const std::string& path)
{
    // Non-blocking, so that a named pipe cannot hold the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return true;
    const bool held = ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0;
    if (!held)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return held;
}

bool IsFileInUse(const std::u16string& path)
{
    return IsFileInUse(QString::fromStdU16String(path).toStdString());
}

bool ConvertToLengthPrefixed(char* buffer, size_t capacity)
{
    if (!buffer || capacity == 0)
        return false;
    const size_t length = ::strnlen(buffer, capacity);
    if (length == capacity || length > kLengthPrefixedMaxCharacters || length + 2 > capacity) {
        CLogger::Instance().Log(7, "Main",
                                "ConvertToLengthPrefixed refused a text of %zu characters (at most %zu, in a buffer "
                                "of %zu bytes)",
                                length, kLengthPrefixedMaxCharacters, capacity);
        return false;
    }
    if (length == 0)
        return true; // the empty text is its single zero byte already
    char working[kLengthPrefixedMaxCharacters + 2];
    working[0] = static_cast<char>(static_cast<unsigned char>(length));
    std::memcpy(working + 1, buffer, length + 1);
    std::memcpy(buffer, working, length + 2);
    return true;
}

} // namespace orvia::qt
