#pragma once

// CCompoundFile: a read-only view of a compound storage file (the structured
// storage container of version 3 or 4: a header, a sector allocation table,
// a directory of storages and streams, and a mini stream for small streams),
// read through libgsf's compound-file input. Pop-on files are such files
// (CPoponFile).
//
// Before libgsf sees the bytes, the header is checked: the signature, the
// byte order, the version with its sector size (3 with 512 bytes, 4 with
// 4,096), mini sectors of 64 bytes, the mini stream cutoff of 4,096, and the
// table sizes and locations it holds against the file's sectors; and the
// root entry: no sibling links, its child an entry of the directory. libgsf
// then follows the tables, chains and directory and refuses
// what it cannot follow. Files over kMaxFileSize and streams over
// kMaxStreamSize are refused; a stream whose chain does not hold its size is
// refused when read. Every failure gives false (or nullopt) with a reason in
// plain words.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CCompoundFile
{
public:
    static constexpr size_t kMaxFileSize = size_t{64} << 20;
    static constexpr size_t kMaxStreamSize = size_t{16} << 20;

    CCompoundFile();
    ~CCompoundFile();
    CCompoundFile(const CCompoundFile&) = delete;
    CCompoundFile& operator=(const CCompoundFile&) = delete;

    // Takes a copy of the bytes and reads the header, the tables and the
    // directory.
    bool Open(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // Reads a file of at most kMaxFileSize bytes (a regular file).
    bool OpenFile(const std::string& path, std::string* error = nullptr);

    // The names of the streams directly in the root storage.
    std::vector<QString> StreamNames() const;
    // A stream of the root storage by name (compared without regard to case,
    // as the container does); nullopt when it is missing or damaged (the
    // reason in *error; a missing stream gives an empty reason).
    std::optional<std::vector<uint8_t>> ReadStream(const QString& name, std::string* error = nullptr) const;

private:
    // The libgsf objects of an open file (kept out of this header).
    struct Storage;

    bool Fail(std::string* error, const std::string& reason);
    // The index among the root's children of the stream `name`, or -1.
    int FindStream(const QString& name) const;

    std::vector<uint8_t> m_bytes;   // libgsf reads from this copy
    std::unique_ptr<Storage> m_storage;
};
