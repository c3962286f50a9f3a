#pragma once

// How mesh primitives reach the model files they name: stored (Windows)
// or local paths made local by the path service, opened read-only and only
// when they are regular files (a FIFO or device named in a message could
// hang the loading thread), never through a shell.

#include <QString>

#include <string>

namespace orvia {

// Whether the file can be opened for reading as a regular file.
bool CanReadModelFile(const QString& path);
// The whole file; false when it is not a readable regular file.
bool ReadModelFileBytes(const QString& path, std::string* bytes);
// Whether the path ends in `extension` (".obj"), any letter case.
bool HasModelExtension(const QString& path, const char* extension);

} // namespace orvia
