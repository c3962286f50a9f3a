#include "platform/registry/AtomicFile.h"

#include "platform/log/Logger.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr std::string_view kTempInfix = ".tmp.";
constexpr size_t kTempSuffixLength = 6; // mkstemp's XXXXXX
constexpr mode_t kPermissionBits = 07777;

std::string ErrnoText(const std::string& what, const std::string& path, int code)
{
    return what + " " + path + ": " + std::strerror(code);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// What the path names now: false when it is there and no regular file (a
// folder, a device, a pipe), which a rename must never replace.
bool ReplaceableTarget(const std::string& path, struct stat* old, bool* exists)
{
    *exists = ::stat(path.c_str(), old) == 0;
    if (!*exists || S_ISREG(old->st_mode))
        return true;
    errno = S_ISDIR(old->st_mode) ? EISDIR : EINVAL;
    return false;
}

// Syncs the folder that holds `path`, so that a rename in it is durable.
bool SyncFolder(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    errno = code; // the caller reports why the sync failed
    return ok;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error, int* keptFd,
                       std::string* warning)
{
    struct stat old {};
    bool exists = false;
    if (!ReplaceableTarget(path, &old, &exists)) {
        if (error)
            *error = ErrnoText("cannot replace what is no regular file:", path, errno);
        return false;
    }
    std::string tempPath = path + std::string(kTempInfix) + std::string(kTempSuffixLength, 'X');
    std::vector<char> templateBuffer(tempPath.begin(), tempPath.end());
    templateBuffer.push_back('\0');
    const int fd = ::mkostemp(templateBuffer.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = ErrnoText("cannot create a temporary file for", path, errno);
        return false;
    }
    tempPath = templateBuffer.data();
    // The new file is as open to others as the one it replaces (a shared or
    // read-only file stays so); a new file keeps mkstemp's owner-only mode.
    if (exists)
        ::fchmod(fd, old.st_mode & kPermissionBits);

    auto fail = [&](const char* what) {
        const int code = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        if (error)
            *error = ErrnoText(what, tempPath, code);
        errno = code; // the caller may name the cause
        return false;
    };
    if (!WriteAll(fd, bytes))
        return fail("cannot write");
    if (::fsync(fd) != 0)
        return fail("cannot sync");
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        return fail("cannot rename over the old file");
    if (!SyncFolder(path)) {
        // The new file is in place and readable; only the rename's durability
        // across a power cut is in doubt, so the write stands and we warn.
        const std::string text = ErrnoText("cannot sync the folder of", path, errno);
        if (warning)
            *warning = text;
        else
            CLogger::Instance().Log(7, "Files", "%s", text.c_str());
    }
    if (keptFd)
        *keptFd = fd;
    else
        ::close(fd);
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTempInfix);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0
            && it->is_regular_file(ec)) {
            std::error_code removeError;
            if (fs::remove(it->path(), removeError))
                ++removed;
        }
    }
    return removed;
}

} // namespace orvia
