#pragma once

// CXxData: an ordered list of path records and a table of strings, and the
// path data stream they are exchanged in (little-endian):
//
//   magic 0xD0DAD0DA, version 2 or 3, the word 1,
//   S, S string records (CXxStringOp),
//   N, N segment records (made by CreateOp from the low byte of their kind);
//   nothing may follow.
//
// A new container holds one string, the empty one, at index 0. Records read
// before a failure stay in the container; callers discard it on failure.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPathByteReader;
class CPathByteWriter;
class CXxOp;
class CXxStringOp;

class CXxData
{
public:
    static constexpr uint32_t kMagic = 0xD0DAD0DAu;
    static constexpr uint32_t kOldVersion = 2;
    static constexpr uint32_t kVersion = 3;
    static constexpr uint32_t kHeaderWord = 1;

    CXxData();
    virtual ~CXxData();
    CXxData(const CXxData&) = delete;
    CXxData& operator=(const CXxData&) = delete;

    // The record factory of the loader: null here.
    virtual std::unique_ptr<CXxOp> CreateOp(int32_t kind);

    size_t GetOpCount() const { return m_ops.size(); }
    // Null outside the list.
    CXxOp* GetOp(size_t index) const;
    size_t GetStringCount() const { return m_strings.size(); }
    const CXxStringOp* GetString(size_t index) const;

    // Append; PATH_E_OUTOFMEMORY when the list cannot grow (the record is
    // deleted then).
    int32_t AddOp(std::unique_ptr<CXxOp> op);
    int32_t AddString(std::unique_ptr<CXxStringOp> op);
    // The index of the first string equal to `text`; when there is none and
    // `add` is set, a new string is appended and its index returned; -1 when
    // absent and not added, or when adding fails.
    int32_t FindString(const std::u16string& text, bool add);

    // Deletes every record and string (the empty string at 0 too).
    void Clear();
    // Parses the stream from the reader's position.
    int32_t Read(CPathByteReader& reader);
    // Clear, then Read over the bytes.
    int32_t LoadFromBuffer(const uint8_t* bytes, size_t length);
    // Writes the stream (version 3) with every string and record.
    int32_t Write(CPathByteWriter& writer) const;

private:
    int32_t ReadStrings(CPathByteReader& reader);
    int32_t ReadOps(CPathByteReader& reader);

    std::vector<std::unique_ptr<CXxOp>> m_ops;
    std::vector<std::unique_ptr<CXxStringOp>> m_strings;
};
