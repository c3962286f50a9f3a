#include "platform/ipc/OwnedSharedMemoryNames.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace orvia {

namespace {

struct OwnedObject
{
    dev_t device;
    ino_t inode;
};

// Made once and never destroyed: a forced exit may come from any thread
// while others still create or close objects, and static destruction must
// not race with it.
struct OwnedNamesRegistry
{
    // Guards the names.
    std::mutex namesLock;
    std::multimap<std::string, OwnedObject> names;
};

OwnedNamesRegistry& TheOwnedNames()
{
    static OwnedNamesRegistry* registry = new OwnedNamesRegistry;
    return *registry;
}

bool NameStillHolds(const std::string& objectName, const OwnedObject& object)
{
    const int fd = shm_open(objectName.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool same = fstat(fd, &st) == 0 && st.st_dev == object.device && st.st_ino == object.inode;
    ::close(fd);
    return same;
}

} // namespace

void OwnedSharedMemoryNames::Add(const std::string& objectName, dev_t device, ino_t inode)
{
    OwnedNamesRegistry& registry = TheOwnedNames();
    std::lock_guard<std::mutex> guard(registry.namesLock);
    registry.names.emplace(objectName, OwnedObject{device, inode});
}

void OwnedSharedMemoryNames::Remove(const std::string& objectName, dev_t device, ino_t inode)
{
    OwnedNamesRegistry& registry = TheOwnedNames();
    std::lock_guard<std::mutex> guard(registry.namesLock);
    auto [first, last] = registry.names.equal_range(objectName);
    for (auto it = first; it != last; ++it) {
        if (it->second.device == device && it->second.inode == inode) {
            registry.names.erase(it);
            return;
        }
    }
}

int OwnedSharedMemoryNames::RemoveAll()
{
    OwnedNamesRegistry& registry = TheOwnedNames();
    std::lock_guard<std::mutex> guard(registry.namesLock);
    int removed = 0;
    for (const auto& [name, object] : registry.names) {
        if (NameStillHolds(name, object) && shm_unlink(name.c_str()) == 0)
            ++removed;
    }
    registry.names.clear();
    return removed;
}

} // namespace orvia
