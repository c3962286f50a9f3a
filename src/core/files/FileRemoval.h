#pragma once

// Removing files and settings trees.
//
// DeleteFileToRecycleBin: with `allowUndo` the file goes to the user's trash
// ($XDG_DATA_HOME/Trash, default ~/.local/share/Trash: the file under
// "files/" and its "info/<name>.trashinfo" with its original path and the
// deletion time), without any dialog. Without `allowUndo`, or when the trash
// cannot take it (another file system, no trash folder), the file is deleted
// for good. Non-zero on success; 0 for a null or empty path.
//
// DeleteRegistryKey: deletes the settings key `subkey` (relative to the
// product key) with every key below it, however deep. True on success, and
// also when the key does not exist.

#include "platform/paths/UserFolders.h"

#include <QString>

#include <string>

class CRegistryStore;

namespace orvia {

int DeleteFileToRecycleBin(const char* path, bool allowUndo, const EnvLookup& env = ProcessEnvironment());
// The trash folder the environment names.
std::string TrashFolder(const EnvLookup& env);
bool DeleteRegistryKey(CRegistryStore& store, const QString& subkey);

} // namespace orvia
