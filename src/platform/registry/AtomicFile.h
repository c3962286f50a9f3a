#pragma once

// AtomicFile: replaces a file so that readers, and a crash at any moment, see
// either the old contents or the new ones, never a part.
//
// The bytes go to "<path>.tmp.XXXXXX" (made by mkstemp: mode 0600 for a new
// file, the old file's mode when it replaces one), are synced to the disk, and the temporary file is renamed over the path; the folder is
// synced last so that the rename itself survives a power cut.

#include <string>
#include <string_view>

namespace orvia {

class AtomicFile
{
public:
    // Writes `bytes` to `path`. On success `keptFd`, when given, receives an
    // open read/write descriptor of the new file (the caller closes it). On
    // failure the old file is untouched, the temporary file is removed,
    // `error` says what failed and errno holds the system's cause. A path
    // that names a folder, a device or a pipe is refused, never replaced. When the file is in place but the folder
    // could not be synced, the write stands and `warning` (logged when null)
    // says so.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error, int* keptFd = nullptr,
                      std::string* warning = nullptr);

    // Removes "<path>.tmp.XXXXXX" files that a writer which died mid-write
    // left behind. Only safe while no other writer of `path` can be at work
    // (callers hold the file's lock). Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& path);
};

} // namespace orvia
