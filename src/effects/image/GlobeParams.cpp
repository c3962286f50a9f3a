#include "effects/image/GlobeParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

CGlobeParams::CGlobeParams()
{
    m_bFade = true;
}

void CGlobeParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRadius << m_nSpeed << m_nAxis << m_bCulling;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nRadius >> m_nSpeed >> m_nAxis >> m_bCulling;
    (void)version; // read and ignored
}

} // namespace orvia
