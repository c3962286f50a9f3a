#include "effects/image/EffectParams2D.h"

#include "platform/archive/Archive.h"

namespace orvia {

namespace {

uint8_t FlagByte(bool on)
{
    return on ? 1 : 0;
}

} // namespace

void CEffectParams2D::CopyFrom(const CEffectParams2D& source)
{
    m_nStartFrame = source.m_nStartFrame;
    m_nEndFrame = source.m_nEndFrame;
    m_bEnabled = source.m_bEnabled;
    m_bReversed = source.m_bReversed;
    m_bFade = source.m_bFade;
    m_nEaseType = source.m_nEaseType;
    m_nEaseTime = source.m_nEaseTime;
}

void CEffectParams2D::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << FlagByte(m_bEnabled) << FlagByte(m_bReversed) << m_nStartFrame << m_nEndFrame
           << FlagByte(m_bFade) << m_nEaseType << m_nEaseTime;
    } else {
        int32_t version = 0;
        uint8_t enabled = 0;
        uint8_t reversed = 0;
        ar >> version >> enabled >> reversed >> m_nStartFrame >> m_nEndFrame;
        m_bEnabled = enabled != 0;
        m_bReversed = reversed != 0;
        if (version >= 2) {
            uint8_t fade = 0;
            ar >> fade >> m_nEaseType >> m_nEaseTime;
            m_bFade = fade != 0;
        }
    }
    SerializeOwn(ar);
}

} // namespace orvia
