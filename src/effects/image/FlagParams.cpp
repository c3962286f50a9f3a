#include "effects/image/FlagParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

CFlagParams::CFlagParams() = default;

void CFlagParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nWindSpeed << m_bWaveX << m_bWaveY << m_bWaveZ << m_nWindDirection;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nWindSpeed >> m_bWaveX >> m_bWaveY >> m_bWaveZ >> m_nWindDirection;
    (void)version; // read and ignored
}

} // namespace orvia
