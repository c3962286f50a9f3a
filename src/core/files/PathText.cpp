#include "core/files/PathText.h"

#include "platform/paths/PathService.h"

#include <algorithm>

#include <sys/stat.h>

namespace orvia {

namespace {

constexpr const char* kSeparators = "\\/";
constexpr const char* kEllipsis = "...";
constexpr int kEllipsisLength = 3;
// The head's share of the room: its separator and the ellipsis.
constexpr int kHeadOverhead = 4;

} // namespace

std::string CompactPath(const std::string& path, int maximum)
{
    if (static_cast<int>(path.size()) <= maximum)
        return path;
    const std::size_t first = path.find_first_of(kSeparators);
    if (first == std::string::npos)
        return maximum > kEllipsisLength ? path.substr(0, static_cast<std::size_t>(maximum - kEllipsisLength)) + kEllipsis
                                         : std::string();
    const std::size_t last = path.find_last_of(kSeparators);
    const std::string head = path.substr(0, first);
    std::string tail = path.substr(last);
    const int room = maximum - (static_cast<int>(head.size()) + kHeadOverhead);
    if (room >= 0 && static_cast<int>(tail.size()) > room)
        tail.resize(static_cast<std::size_t>(room));
    const std::string middle = path.substr(first + 1);
    const int n = std::max(0, room - static_cast<int>(tail.size()));
    return head + path[first] + middle.substr(0, static_cast<std::size_t>(n)) + kEllipsis + tail;
}

std::string FileNameFromPath(const std::string& path)
{
    const std::size_t last = path.find_last_of(kSeparators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

void ChangeExtension(std::string* path, const char* extension)
{
    if (!path || !extension)
        return;
    const std::size_t nameStart = path->find_last_of(kSeparators);
    const std::size_t dot = path->rfind('.');
    if (dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart))
        path->resize(dot);
    const std::string added(extension);
    if (!added.empty() && added.front() != '.')
        path->push_back('.');
    path->append(added);
}

std::string GetLongPathName(const std::string& shortPath)
{
    return PathService::FindCaseInsensitive(shortPath).value_or(shortPath);
}

std::string GetVolumePathName(const std::string& path)
{
    struct stat here{};
    if (path.empty() || ::stat(path.c_str(), &here) != 0)
        return std::string();
    std::string mount = path;
    if (!S_ISDIR(here.st_mode))
        mount = mount.substr(0, std::max<std::size_t>(1, mount.find_last_of('/')));
    for (;;) {
        const std::size_t slash = mount.find_last_of('/');
        if (slash == std::string::npos || mount == "/")
            return mount;
        const std::string parent = slash == 0 ? std::string("/") : mount.substr(0, slash);
        struct stat above{};
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != here.st_dev)
            return mount;
        mount = parent;
    }
}

} // namespace orvia
