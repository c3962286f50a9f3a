#pragma once

// The per-user folder that holds this program's local sockets, and the names
// that local IPC objects (sockets, shared memory, events) may take.
//
// RuntimeDir() is $XDG_RUNTIME_DIR/orvia, or /tmp/orvia-<uid> when
// XDG_RUNTIME_DIR is unset. The folder is created with mode 0700 and is used
// only when it is a real directory (not a symbolic link), owned by the
// effective user and closed to group and others: a folder that another user
// prepared in /tmp is refused, never adopted.

#include <string>
#include <string_view>

namespace orvia {

// The longest name a socket, shared-memory block or event may have.
inline constexpr size_t kMaxIpcNameLength = 64;

// The runtime folder, created when missing; empty (with the reason in *error)
// when it cannot be made or is not safe to use.
std::string RuntimeDir(std::string* error = nullptr);

// Creates `path` (mode 0700) when missing and checks that it is a real
// directory, owned by the effective user and closed to group and others. With
// `mayTighten` a folder of ours that is open to others is closed (chmod 0700);
// without it such a folder is refused, since others may have put files in it.
bool EnsurePrivateFolder(const std::string& path, bool mayTighten, std::string* error = nullptr);

// Whether `name` may name a local IPC object: 1 to 64 letters, digits, '-',
// '_' or '.', neither "." nor containing "..", so that it can never leave the
// runtime folder or the shared-memory namespace. *why tells what is wrong.
bool IsValidIpcName(std::string_view name, std::string* why = nullptr);

// The value of ORVIA_IPC_NAMESPACE when it is a valid IPC name, else empty.
// Shared-memory blocks and events of a process that runs with a namespace are
// seen only by processes with the same one: programs that must not meet the
// user's running Orvia (a test and the program it starts) set it. Unset, every
// program of the user shares the names, as users need. A value that is not a
// valid name is logged once and ignored.
std::string IpcNamespace();

// RuntimeDir()/<name> for a valid name whose path fits a local socket
// address; empty (with the reason in *error) otherwise.
std::string LocalSocketPath(const std::string& name, std::string* error = nullptr);

} // namespace orvia
