#include "document/message/StoredBackground.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

namespace orvia {

CStoredBackground::CStoredBackground(int32_t type, uint32_t colour, float alpha)
    : CPrimitive(false), m_type(type), m_colour(colour), m_alpha(alpha)
{
}

void CStoredBackground::SetRamp(const std::array<uint8_t, kAnchorBytes>& anchors, int32_t drawingCase, int32_t target)
{
    m_type = kRamp;
    m_anchors = anchors;
    m_drawingCase = drawingCase;
    m_renderTarget = target;
}

void CStoredBackground::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (!ar.IsStoring()) {
        LoadBackground(ar);
        return;
    }
    ar << kRecordVersion << m_type;
    if (m_type == kSolid) {
        ar << m_colour << m_alpha;
    } else if (m_type == kRamp) {
        ar << m_renderTarget << m_drawingCase;
        ar.Write(m_anchors.data(), m_anchors.size());
    }
}

void CStoredBackground::LoadBackground(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version == 0)
        return;
    if (version != kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("canvas background record version %1").arg(version));
    int32_t type = 0;
    ar >> type;
    if (type == kSolid) {
        ar >> m_colour >> m_alpha;
    } else if (type == kRamp) {
        ar >> m_renderTarget >> m_drawingCase;
        if (ar.Read(m_anchors.data(), m_anchors.size()) != m_anchors.size())
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("canvas background anchors cut short"));
    } else {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("canvas background type %1").arg(type));
    }
    m_type = type;
}

} // namespace orvia
