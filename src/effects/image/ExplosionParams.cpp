#include "effects/image/ExplosionParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CExplosionParams::CExplosionParams()
{
    m_bFade = true;
}

void CExplosionParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nSections << m_nLayers << m_nRotationSpeed << m_nTranslationSpeed;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nSections >> m_nLayers >> m_nRotationSpeed >> m_nTranslationSpeed;
    (void)version; // read and ignored
    m_nLayers = std::clamp(m_nLayers, kMinLayers, kMaxCount);
    m_nSections = std::clamp(m_nSections, kMinSections, kMaxCount);
}

} // namespace orvia
