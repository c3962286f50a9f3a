#pragma once

// CXxOp: one record of a path data container: its kind and a tag word that
// is carried through reading and writing unchanged (0 in every record this
// system makes). Derived records read and write this part first.

#include <cstdint>

class CPathByteReader;
class CPathByteWriter;

class CXxOp
{
public:
    explicit CXxOp(int32_t kind = 0) : m_kind(kind) {}
    virtual ~CXxOp() = default;
    CXxOp(const CXxOp&) = default;
    CXxOp& operator=(const CXxOp&) = default;

    // 0 on success, a negative path code on failure.
    virtual int32_t Read(CPathByteReader& reader);
    virtual int32_t Write(CPathByteWriter& writer) const;

    int32_t Kind() const { return m_kind; }
    uint32_t Tag() const { return m_tag; }

protected:
    // Reads the kind word into `kind` and the tag into the record.
    int32_t ReadHeader(CPathByteReader& reader, int32_t* kind);

    int32_t m_kind;
    uint32_t m_tag = 0;
};
