#include "core/types/NamedObject.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

ORVIA_IMPLEMENT_SERIAL(CNamedObject, CObject, 1)

CNamedObject::CNamedObject() = default;

CNamedObject::CNamedObject(const std::string& name) : m_strName(name) {}

CNamedObject::~CNamedObject() = default;

void CNamedObject::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kStoredVersion;
        ar << m_strDisplayName << m_strName << m_strFilename;
        return;
    }
    uint16_t version = 0;
    ar >> version;
    if (version != kStoredVersion)
        throw CArchiveException(CArchiveException::badSchema);
    std::string displayName;
    std::string name;
    std::string filename;
    ar >> displayName >> name >> filename;
    m_strDisplayName = std::move(displayName);
    m_strName = std::move(name);
    m_strFilename = std::move(filename);
}

std::unique_ptr<CNamedObject> CNamedObject::Duplicate() const
{
    return std::make_unique<CNamedObject>(*this);
}

void CNamedObject::SetName(const std::string& name)
{
    m_strName = name;
}
