#pragma once

// A shared library loaded from a sealed copy of its file in memory rather
// than from the file itself. A library's file rewritten in place while the
// program runs (an update copied over it, a strip of its debugging
// information, a relink) changes the library's pages in the process: the
// kernel drops even the pages the loader relocated, so the library's
// tables read as they stand in the file and the next call into it jumps to
// an address that is not mapped. A snapshot cannot be rewritten: the
// library keeps what it was loaded as until it is closed.

#include <string>

namespace orvia {

// A name of the snapshot's file in /proc/self/maps and crash reports:
// "/memfd:" and the library's path, then " (deleted)".
inline constexpr const char* kModuleSnapshotPrefix = "/memfd:";

// dlopen of a snapshot of the library at the absolute `path` with `flags`;
// the handle (for dlsym and dlclose), or null with the reason in *error.
// Where the system cannot make a snapshot, the file itself is loaded.
void* OpenModuleSnapshot(const std::string& path, int flags, std::string* error);

} // namespace orvia
