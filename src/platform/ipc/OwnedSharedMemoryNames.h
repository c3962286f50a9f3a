#pragma once

// OwnedSharedMemoryNames: the names of the shared-memory objects this
// process has made (or taken over) and removes when it closes them
// (SharedMemory registers and unregisters each). A process that ends
// without closing them, as a forced exit does (_exit, no destructors),
// removes them first with RemoveAll, so that none is left in /dev/shm for
// readers to find or for the next start to reclaim.

#include <sys/types.h>

#include <string>

namespace orvia {

class OwnedSharedMemoryNames
{
public:
    // The object `objectName` (the system-wide name) with its device and
    // inode, which identify it while the name may be taken over.
    static void Add(const std::string& objectName, dev_t device, ino_t inode);
    static void Remove(const std::string& objectName, dev_t device, ino_t inode);
    // Removes every name that still names the object registered under it;
    // how many were removed. Mappings stay valid: threads that still write
    // into them write into memory that goes when the process ends.
    static int RemoveAll();
};

} // namespace orvia
