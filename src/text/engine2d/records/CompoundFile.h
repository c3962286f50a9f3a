#pragma once

// CCompoundFile: a read-only reader of compound storage files (the structured
// storage container of version 3 and 4: a header, a sector allocation table
// reached through its index, a directory of storages and streams as
// red-black trees, and a mini stream with its own table for small streams).
// Pop-on files are such files (CPoponFile).
//
// The reader holds the file's bytes and checks everything it follows: the
// signature and byte order, the sector sizes (512 or 4096, mini sectors of
// 64), every sector number against the file, every chain against loops and
// against the size it must hold, the directory's links against loops. Files
// over kMaxFileSize and streams over kMaxStreamSize are refused. Every
// failure gives false (or nullopt) with a reason in plain words.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CCompoundFile
{
public:
    static constexpr size_t kMaxFileSize = size_t{64} << 20;
    static constexpr size_t kMaxStreamSize = size_t{16} << 20;
    static constexpr size_t kMaxDirectoryEntries = 65536;

    // Takes a copy of the bytes and reads the header, the tables and the
    // directory.
    bool Open(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // Reads a file of at most kMaxFileSize bytes (a regular file).
    bool OpenFile(const std::string& path, std::string* error = nullptr);

    // The names of the streams directly in the root storage, in directory order.
    std::vector<QString> StreamNames() const;
    // A stream of the root storage by name (compared without regard to case,
    // as the container does); nullopt when it is missing or damaged (the
    // reason in *error; a missing stream gives an empty reason).
    std::optional<std::vector<uint8_t>> ReadStream(const QString& name, std::string* error = nullptr) const;

private:
    struct Entry
    {
        QString name;
        uint8_t type = 0;      // 1 storage, 2 stream, 5 root
        uint32_t left = 0;
        uint32_t right = 0;
        uint32_t child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    bool Fail(std::string* error, const std::string& reason);
    uint32_t Word(size_t offset) const;
    // The bytes of a chain of regular sectors (or of mini sectors).
    bool ReadChain(uint32_t start, uint64_t size, bool mini, std::vector<uint8_t>& out, std::string* reason) const;
    bool ReadTables(std::string* error);
    bool ReadDirectory(std::string* error);
    // The root storage's children, walking its tree.
    std::vector<uint32_t> RootChildren() const;

    std::vector<uint8_t> m_bytes;
    uint32_t m_sectorSize = 512;
    uint32_t m_miniCutoff = 4096;
    uint32_t m_sectorCount = 0;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint8_t> m_miniStream;
    std::vector<Entry> m_entries;
};
