#include "platform/ipc/RuntimeDir.h"

#include "platform/log/Logger.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace orvia {

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::string ErrnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

// Checks that `path` is a real directory (a symbolic link is not followed),
// owned by the effective user and closed to everybody else.
bool CheckPrivateFolder(const std::string& path, bool mayTighten, std::string* error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        SetError(error, path + (err == ELOOP || err == ENOTDIR
                                    ? std::string(" is not a real directory (a symbolic link or a file)")
                                    : ": " + ErrnoText(err)));
        return false;
    }
    struct stat st{};
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        SetError(error, "cannot inspect " + path + ": " + ErrnoText(errno));
    } else if (st.st_uid != geteuid()) {
        SetError(error, path + " belongs to uid " + std::to_string(st.st_uid) + ", not to uid "
                            + std::to_string(geteuid()));
        ok = false;
    } else if ((st.st_mode & 0077) != 0) {
        if (!mayTighten) {
            SetError(error, path + " is open to other users (mode 0" + std::to_string((st.st_mode >> 6) & 7)
                                + std::to_string((st.st_mode >> 3) & 7) + std::to_string(st.st_mode & 7) + ")");
            ok = false;
        } else if (fchmod(fd, 0700) != 0) {
            SetError(error, "cannot close " + path + " to other users: " + ErrnoText(errno));
            ok = false;
        }
    }
    close(fd);
    return ok;
}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == '.';
}

} // namespace

bool EnsurePrivateFolder(const std::string& path, bool mayTighten, std::string* error)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, "cannot create " + path + ": " + ErrnoText(errno));
        return false;
    }
    return CheckPrivateFolder(path, mayTighten, error);
}

std::string RuntimeDir(std::string* error)
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // A relative XDG_RUNTIME_DIR is invalid by the XDG rules and is ignored.
    if (xdg && xdg[0] == '/') {
        const std::string path = std::string(xdg) + "/orvia";
        // The parent is the user's private runtime folder: a folder of ours
        // inside it may be tightened to 0700.
        if (!EnsurePrivateFolder(path, true, error))
            return {};
        return path;
    }
    const std::string path = "/tmp/orvia-" + std::to_string(geteuid());
    // In /tmp anybody could have made the folder first: use it only when it
    // is ours, real and already private.
    if (!EnsurePrivateFolder(path, false, error))
        return {};
    return path;
}

bool IsValidIpcName(std::string_view name, std::string* why)
{
    if (name.empty()) {
        SetError(why, "the name is empty");
        return false;
    }
    if (name.size() > kMaxIpcNameLength) {
        SetError(why, "the name is longer than " + std::to_string(kMaxIpcNameLength) + " characters");
        return false;
    }
    for (const char c : name) {
        if (!IsNameCharacter(c)) {
            SetError(why, "the name holds a character other than letters, digits, '-', '_' and '.'");
            return false;
        }
    }
    if (name == "." || name.find("..") != std::string_view::npos) {
        SetError(why, "the name is \".\" or contains \"..\"");
        return false;
    }
    return true;
}

std::string IpcNamespace()
{
    const char* value = std::getenv("ORVIA_IPC_NAMESPACE");
    if (!value || value[0] == '\0')
        return {};
    std::string why;
    if (IsValidIpcName(value, &why))
        return value;
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        CLogger::Instance().Log(7, "Ipc", "ORVIA_IPC_NAMESPACE is ignored: %s", why.c_str());
    return {};
}

std::string LocalSocketPath(const std::string& name, std::string* error)
{
    std::string why;
    if (!IsValidIpcName(name, &why)) {
        SetError(error, "invalid socket name: " + why);
        return {};
    }
    const std::string folder = RuntimeDir(error);
    if (folder.empty())
        return {};
    const std::string path = folder + "/" + name;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        SetError(error, "socket path " + path + " is longer than a local socket address allows ("
                            + std::to_string(sizeof(sockaddr_un{}.sun_path) - 1) + " bytes)");
        return {};
    }
    return path;
}

} // namespace orvia
