#include "core/files/MessageNumber.h"

#include <limits>

namespace orvia {

namespace {

constexpr int32_t kNoMessageNumber = -1;

bool IsFolderEnd(char16_t c)
{
    return c == u'/' || c == u'\\' || c == u':';
}

// The number of the name between the last folder end and the last dot
// after it.
int32_t NumberOfFileName(const char16_t* path, size_t length)
{
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (IsFolderEnd(path[i]))
            start = i + 1;
    }
    size_t end = length;
    for (size_t i = length; i > start; --i) {
        if (path[i - 1] == u'.') {
            end = i - 1;
            break;
        }
    }
    if (end == start)
        return kNoMessageNumber;
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    int64_t number = 0;
    for (size_t i = start; i < end; ++i) {
        const char16_t c = path[i];
        if (c < u'0' || c > u'9')
            return kNoMessageNumber;
        number = number * 10 + (c - u'0');
        // A longer number would wrap: it names no message.
        if (number > kLargest)
            return kNoMessageNumber;
    }
    return static_cast<int32_t>(number);
}

} // namespace

int32_t MessageNumberFromPath(const QString& path)
{
    return NumberOfFileName(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<size_t>(path.size()));
}

} // namespace orvia
