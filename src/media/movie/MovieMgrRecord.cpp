// The manager's block in message files: DWORD version 7, the path (a wide
// string; an 8-bit one before version 7), the flags word, the in point, the
// out point and the loop-to frame.

#include "media/movie/MovieMgr.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

namespace orvia {

int32_t CMovieMgr::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kBlockVersion);
        ar << m_path;
        ar << GetFlags();
        ar << m_settings.inPoint << m_settings.outPoint << m_settings.loopTo;
        return kBlockVersion;
    }
    uint32_t version = 0;
    ar >> version;
    if (version > static_cast<uint32_t>(kBlockVersion))
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    QString path;
    if (version < static_cast<uint32_t>(kBlockVersion)) {
        std::string bytes;
        ar >> bytes;
        path = QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        ar >> path;
    }
    SetFileName(path);
    uint32_t flags = 0;
    ar >> flags;
    SetFlags(flags);
    ar >> m_settings.inPoint >> m_settings.outPoint >> m_settings.loopTo;
    return static_cast<int32_t>(version);
}

} // namespace orvia
