#pragma once

// The shared-memory blocks of test programs. Each test program runs in an IPC
// namespace of its own, "test<pid>", so its blocks are the objects
// "orvia-<uid>-test<pid>:<name>" in the shared-memory folder. A test program
// that is killed or times out never removes them; the next test program
// sweeps them.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace orvia::test {

// The folder the system keeps named shared-memory objects in.
inline constexpr const char* kSharedMemoryFolder = "/dev/shm";

// The IPC namespace of the test program with this process id.
std::string TestIpcNamespace(pid_t pid);

// Removes the blocks, owned by this user, of the test namespaces whose
// process no longer exists (kill(pid, 0) answers ESRCH); a live process, one
// of another user or an unreadable name keeps its blocks. Answers how many
// were removed.
size_t SweepDeadTestBlocks(const std::string& folder = kSharedMemoryFolder);

// Removes this user's blocks of the namespace. Answers how many were removed.
size_t RemoveNamespaceBlocks(const std::string& space, const std::string& folder = kSharedMemoryFolder);

} // namespace orvia::test
