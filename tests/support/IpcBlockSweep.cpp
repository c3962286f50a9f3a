#include "support/IpcBlockSweep.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia::test {

namespace {

const std::string kTestSpacePrefix = "test";

// "orvia-<uid>-": the start of every object name of this user.
std::string UserPrefix()
{
    return "orvia-" + std::to_string(geteuid()) + "-";
}

// The namespace of a block name of this user ("test123" of
// "orvia-0-test123:OrviaFB1FrameData"), or nothing.
std::optional<std::string> SpaceOf(const std::string& entry)
{
    const std::string prefix = UserPrefix();
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const size_t colon = entry.find(':', prefix.size());
    if (colon == std::string::npos)
        return std::nullopt;
    return entry.substr(prefix.size(), colon - prefix.size());
}

// The process id of a test namespace ("test123"), or nothing.
std::optional<pid_t> TestPidOf(const std::string& space)
{
    if (space.compare(0, kTestSpacePrefix.size(), kTestSpacePrefix) != 0 || space.size() == kTestSpacePrefix.size())
        return std::nullopt;
    const char* first = space.data() + kTestSpacePrefix.size();
    const char* last = space.data() + space.size();
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end != last || pid <= 0)
        return std::nullopt;
    return pid;
}

bool ProcessIsGone(pid_t pid)
{
    return kill(pid, 0) == -1 && errno == ESRCH;
}

// Unlinks the folder's regular files of this user whose names the test
// picks; answers how many went.
size_t RemoveOwnBlocks(const std::string& folder, const std::function<bool(const std::string&)>& pick)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    size_t removed = 0;
    while (const dirent* item = readdir(dir)) {
        const std::string entry = item->d_name;
        if (!pick(entry))
            continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (unlinkat(dirfd(dir), entry.c_str(), 0) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

} // namespace

std::string TestIpcNamespace(pid_t pid)
{
    return kTestSpacePrefix + std::to_string(pid);
}

size_t SweepDeadTestBlocks(const std::string& folder)
{
    return RemoveOwnBlocks(folder, [](const std::string& entry) {
        const std::optional<std::string> space = SpaceOf(entry);
        const std::optional<pid_t> pid = space ? TestPidOf(*space) : std::nullopt;
        return pid && ProcessIsGone(*pid);
    });
}

size_t RemoveNamespaceBlocks(const std::string& space, const std::string& folder)
{
    return RemoveOwnBlocks(folder, [&space](const std::string& entry) { return SpaceOf(entry) == space; });
}

} // namespace orvia::test
