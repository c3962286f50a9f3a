#pragma once

// Reading a file whose name comes from outside the program (a remote
// command, a message list, a model's material library): only a regular
// file is read, and it is opened without waiting, so that a FIFO, a device
// or a folder in its place is refused at once instead of holding the thread
// that reads until some writer came.

#include <cstddef>
#include <string>

namespace orvia {

// The first `most` bytes (fewer when the file is shorter) of the regular
// file at `localPath` (the local form of the path) into `bytes`. Answers 0,
// or the system's error number, `bytes` then untouched: the open's or the
// read's own, EISDIR for a folder, EINVAL for a FIFO, a device or a socket.
int ReadRegularFileHead(const std::string& localPath, std::size_t most, std::string& bytes);

// The whole regular file, as above; EFBIG, before anything is read, for a
// file larger than `limit` (and when it grows past it while read).
int ReadWholeRegularFile(const std::string& localPath, std::size_t limit, std::string& bytes);

} // namespace orvia
