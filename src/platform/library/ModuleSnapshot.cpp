#include "platform/library/ModuleSnapshot.h"

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

// The longest name memfd_create takes.
constexpr size_t kSnapshotNameBytes = 249;
constexpr unsigned kSnapshotSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// Closes the descriptor when the scope ends.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool CopyAll(int from, int to, off_t size)
{
    off_t offset = 0;
    while (offset < size) {
        const ssize_t sent = ::sendfile(to, from, &offset, static_cast<size_t>(size - offset));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
    }
    return true;
}

void* OpenFile(const std::string& path, int flags, std::string* error)
{
    void* handle = ::dlopen(path.c_str(), flags);
    if (!handle) {
        const char* why = ::dlerror();
        *error = why ? why : "the library cannot be loaded";
    }
    return handle;
}

// A sealed in-memory copy of the file, -1 where the system has none; *failed
// tells a file that cannot be read apart.
int MakeSnapshot(const std::string& path, bool* failed, std::string* error)
{
    *failed = false;
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info{};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *failed = true;
        *error = path + ": " + (file.fd < 0 ? std::strerror(errno) : "not a regular file");
        return -1;
    }
    const std::string name = path.size() > kSnapshotNameBytes ? path.substr(path.size() - kSnapshotNameBytes) : path;
    Descriptor snapshot{::memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    if (snapshot.fd < 0)
        return -1;
    if (!CopyAll(file.fd, snapshot.fd, info.st_size) || ::fcntl(snapshot.fd, F_ADD_SEALS, kSnapshotSeals) != 0)
        return -1;
    const int fd = snapshot.fd;
    snapshot.fd = -1;
    return fd;
}

} // namespace

void* OpenModuleSnapshot(const std::string& path, int flags, std::string* error)
{
    error->clear();
    bool failed = false;
    Descriptor snapshot{MakeSnapshot(path, &failed, error)};
    if (failed)
        return nullptr;
    if (snapshot.fd < 0)
        return OpenFile(path, flags, error);
    // The loader maps the snapshot; the mapping keeps it after the descriptor closes.
    return OpenFile("/proc/self/fd/" + std::to_string(snapshot.fd), flags, error);
}

} // namespace orvia
