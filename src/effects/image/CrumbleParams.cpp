#include "effects/image/CrumbleParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CCrumbleParams::CCrumbleParams()
{
    m_bFade = true;
    m_nEaseType = kEaseOut;
    m_nEaseTime = static_cast<int32_t>((m_nEndFrame - m_nStartFrame) * kEaseShare);
}

void CCrumbleParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns << m_bProgressive << m_nDirection;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nRows >> m_nColumns >> m_bProgressive >> m_nDirection;
    (void)version; // read and ignored
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
}

} // namespace orvia
