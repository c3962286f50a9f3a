#include "text/engine2d/elements/MyBitmapDWord.h"

#include "platform/archive/Archive.h"
#include "text/engine2d/EngineTypes.h"

void CMyBitmapDWord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nKind;
        return;
    }
    uint32_t version = 0;
    int32_t kind = 0;
    ar >> version >> kind;
    if (version != kRecordVersion || kind < 0 || kind > 255 || !orvia::engine2d::IsEmbeddedKind(static_cast<uint8_t>(kind)))
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    m_nKind = kind;
    m_pValue = nullptr;
}
