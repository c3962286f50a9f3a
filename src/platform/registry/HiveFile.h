#pragma once

// HiveFile: reads and writes a registry hive file, the binary form in which
// the Windows registry saves one key with everything below it (the older
// ".orp" user profiles are such files).
//
// A hive is a 4096-byte base block ("regf", format 1.x, the offset of the
// root key's cell, a checksum over its first 508 bytes) followed by bins
// ("hbin", multiples of 4096 bytes) of cells. A cell is a 32-bit size
// (negative while the cell is in use) and its record: key nodes ("nk"),
// values ("vk"), subkey lists ("lf", "lh", "li" and "ri" of lists), value
// lists, big-data records ("db", data beyond 16344 bytes in segments) and
// security records ("sk"). All numbers are little-endian; offsets count from
// the first bin.
//
// The reader checks every offset, size and count against the file, reaches
// each key at most once and decodes no more value bytes than the bins hold,
// so a damaged or hostile file is refused with "reason at offset 0x..."
// rather than read past, looped over or allowed to grow without bound. The
// root key's own name is not part of what is read: its values and subkeys
// are.
//
// The writer lays out a version 1.5 hive that the registry restores: subkey
// lists sorted by upper-case name with their hashes ("lh", split below an
// "ri" beyond 500 subkeys), names stored as Latin-1 where they fit, data of
// up to 4 bytes inside the value record, and one security record shared by
// every key that grants full access to the local system account, the
// administrators and interactive users.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace orvia {

class RegKey;

class HiveFile
{
public:
    // Files larger than this are refused without being read (a profile of
    // the product key is a few hundred kilobytes).
    static constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

    // The key a hive holds (named "" here, whatever its root is called); on
    // damage returns nothing and sets `error`.
    static std::optional<RegKey> Parse(std::string_view bytes, std::string* error);
    // The hive of `key`, its root named `rootName`; nothing (with `error`)
    // when a name or a value is too long for the format.
    static std::optional<std::string> Write(const RegKey& key, const QString& rootName, std::string* error);
};

} // namespace orvia
