#pragma once

// WriteWholeFile: a stored file replaced whole or not at all. The bytes go to
// a temporary file beside the path, are synced and renamed over it
// (platform/registry/AtomicFile.h): a save that fails at any point (a full
// disk, a folder that cannot be written, the program killed) leaves the old
// file byte for byte as it was, and the new file keeps the old one's
// permissions. A file written through an archive is stored into a CMemFile
// first, so that a serializer that throws part way never reaches the disk.

#include <cstdint>
#include <span>

class CMemFile;
class QString;

namespace orvia {

// Throws the CFileException of the system's cause when the file could not be
// replaced; the old file is then untouched.
void WriteWholeFile(const QString& path, std::span<const uint8_t> bytes);
void WriteWholeFile(const QString& path, const CMemFile& memory);

} // namespace orvia
