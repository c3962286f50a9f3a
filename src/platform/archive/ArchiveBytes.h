#pragma once

// Counted payloads (pixel rows, byte strings, embedded files) read from a
// loading archive without trusting the count that the archive itself gave:
// memory is taken only for bytes that are known to be there.
//
// A seekable file tells how much is left, so a count beyond it is refused
// before anything is allocated. A stream that cannot tell (a pipe) is read in
// steps, the buffer growing only as bytes arrive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CArchive;

namespace orvia {

// The bytes a loading archive can still deliver, or nullopt when its file
// cannot tell (not seekable). On a seekable file the archive's read-ahead is
// given back to the file first (CArchive::Flush), which changes nothing for
// later reads.
std::optional<uint64_t> ArchiveBytesLeft(CArchive& ar);

// False when the archive is known to hold fewer than `count` more bytes.
bool ArchiveHasBytes(CArchive& ar, uint64_t count);

// Reads exactly `count` bytes into `buffer`; false on a short read (what was
// read is consumed).
bool ReadArchiveExact(CArchive& ar, void* buffer, size_t count);

// Reads `count` bytes into *out (replacing its contents); false, with *out
// empty, when the archive holds fewer or memory runs out.
bool ReadArchiveBytes(CArchive& ar, uint64_t count, std::vector<uint8_t>* out);

// Throws CArchiveException endOfFile (with the archive's file name).
[[noreturn]] void ThrowArchiveEndOfFile(const CArchive& ar);
// Throws CArchiveException with `cause` (with the archive's file name).
[[noreturn]] void ThrowArchiveException(const CArchive& ar, int cause);

} // namespace orvia
