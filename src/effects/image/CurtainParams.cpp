#include "effects/image/CurtainParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CCurtainParams::CCurtainParams() = default;

void CCurtainParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns << m_nAmplitude << m_nSpeed << m_nDirection;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nRows >> m_nColumns >> m_nAmplitude >> m_nSpeed >> m_nDirection;
    (void)version; // read and ignored
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
}

} // namespace orvia
