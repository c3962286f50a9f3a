#pragma once

// Named data records behind a file's own content: blocks of bytes tagged
// with a GUID, appended one after another and found again from the end of
// the file (the last record of a GUID wins). A record: the binary GUID (16
// bytes), version 1 (16 bits), the key flag (1 byte) and 9 zero bytes, the
// data length n (32 bits), the n bytes, the 32-bit file offset at which the
// record starts and the 16-byte end marker
// {BDBAF840-5834-4B91-93FE-36B4A2EF3474}. All little-endian; a GUID's
// first three parts are stored as little-endian integers.
//
// These writers store no enciphered data (the key flag stays 0); a keyed
// record is found and read as it stands.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CArchive;

namespace orvia {

// The 16 bytes of a GUID in its braced text form; nothing for another form.
std::optional<std::array<uint8_t, 16>> GuidFromText(const QString& text);

// Flushes the storing archive and writes one record at the file's current
// position (the end of what was written). False when the text is not a
// GUID, the archive has no file, or the data are 4 GiB or more.
bool WriteSerializedRecord(CArchive& ar, const QString& guid, const uint8_t* data, std::size_t length);

// The data of the last record of the GUID in the loading archive's file,
// walking the records back from the end; nothing when the text is not a
// GUID, the archive has no file or no record of the GUID is found (a
// broken chain ends the search). The data are read only when `maxLength`
// allows them. The file is left where the archive had it.
std::optional<std::vector<uint8_t>> FindSerializedRecord(CArchive& ar, const QString& guid,
                                                         uint64_t maxLength = UINT32_MAX);

} // namespace orvia
