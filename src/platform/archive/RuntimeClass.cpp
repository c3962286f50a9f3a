#include "platform/archive/RuntimeClass.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"

#include <cstring>

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

const CRuntimeClass* CRuntimeClass::GetBaseClass() const
{
    return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->GetBaseClass()) {
        if (cls == pBaseClass) {
            return true;
        }
    }
    return false;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const std::size_t length = std::strlen(m_lpszClassName);
    ar << static_cast<uint16_t>(m_wSchema) << static_cast<uint16_t>(length);
    ar.Write(m_lpszClassName, length);
}

const CRuntimeClass* CRuntimeClass::Load(CArchive& ar, uint32_t* pSchema)
{
    uint16_t schema = 0;
    uint16_t length = 0;
    ar >> schema >> length;
    *pSchema = schema;
    if (length > kMaxClassNameLength) {
        CLogger::Instance().Log(7, "Archive", "Stored class name of %u characters is too long", unsigned(length));
        return nullptr;
    }
    char name[kMaxClassNameLength];
    if (ar.Read(name, length) != length) {
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    const std::string_view className(name, length);
    const CRuntimeClass* pClass = FromName(className);
    if (pClass == nullptr) {
        // The name comes from the file: log it as a length-limited string.
        CLogger::Instance().Log(7, "Archive", "Cannot load class %.*s from the archive: no such class",
                                int(length), name);
    }
    return pClass;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className)
{
    return orvia::RuntimeClassRegistry::Find(className);
}
