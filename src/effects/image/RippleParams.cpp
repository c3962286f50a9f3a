#include "effects/image/RippleParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CRippleParams::CRippleParams()
{
    m_bFade = true;
}

void CRippleParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns << m_nAmplitude << m_nSpeed << m_nCycles;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nRows >> m_nColumns >> m_nAmplitude >> m_nSpeed;
    if (version >= 2)
        ar >> m_nCycles;
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
}

} // namespace orvia
