#pragma once

// CNamedObject: base of the named geometry objects (meshes, font data). It
// holds three narrow strings: the display name, the name and the file name.
//
// Named objects order by name: the comparison operators compare the names
// ordinally and case-sensitively ("A" before "a"); each takes the other
// object by reference or by pointer (a null pointer compares false).
//
// Stored form (Serialize), all little-endian:
//   uint16 version (1), then the display name, the name and the file name,
//   each a narrow archive string.
// A reader meeting another version throws CArchiveException (badSchema).

#include "platform/archive/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class CNamedObject : public CObject
{
    ORVIA_DECLARE_SERIAL(CNamedObject)

public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 85;
    // Version word of the stored form.
    static constexpr uint16_t kStoredVersion = 1;

    // Three empty strings.
    CNamedObject();
    // Sets the name; the display name and the file name stay empty.
    explicit CNamedObject(const std::string& name);
    CNamedObject(const CNamedObject&) = default;
    CNamedObject& operator=(const CNamedObject&) = default;
    ~CNamedObject() override;

    void Serialize(CArchive& ar) override;
    // A new object of the same class with the same contents.
    virtual std::unique_ptr<CNamedObject> Duplicate() const;
    virtual void SetName(const std::string& name);

    std::string GetName() const { return m_strName; }
    std::string GetDisplayName() const { return m_strDisplayName; }
    std::string GetFilename() const { return m_strFilename; }
    void SetDisplayName(const std::string& name) { m_strDisplayName = name; }
    void SetFilename(const std::string& name) { m_strFilename = name; }

    bool operator<(const CNamedObject& other) const { return Compare(other) < 0; }
    bool operator<=(const CNamedObject& other) const { return Compare(other) <= 0; }
    bool operator>(const CNamedObject& other) const { return Compare(other) > 0; }
    bool operator>=(const CNamedObject& other) const { return Compare(other) >= 0; }
    bool operator==(const CNamedObject& other) const { return Compare(other) == 0; }
    bool operator<(const CNamedObject* other) const { return other && *this < *other; }
    bool operator<=(const CNamedObject* other) const { return other && *this <= *other; }
    bool operator>(const CNamedObject* other) const { return other && *this > *other; }
    bool operator>=(const CNamedObject* other) const { return other && *this >= *other; }
    bool operator==(const CNamedObject* other) const { return other && *this == *other; }

protected:
    int Compare(const CNamedObject& other) const { return m_strName.compare(other.m_strName); }

    std::string m_strDisplayName;
    std::string m_strName;
    std::string m_strFilename;
};
