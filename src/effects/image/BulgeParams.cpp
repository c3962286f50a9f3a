#include "effects/image/BulgeParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

void CBulgeParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nFirstRadius << m_nLastRadius << m_nFirstPosition
           << m_nLastPosition << static_cast<int32_t>(m_bInward ? 1 : 0);
        return;
    }
    uint32_t version = 0;
    int32_t inward = 0;
    ar >> version >> m_nFirstRadius >> m_nLastRadius >> m_nFirstPosition >> m_nLastPosition >> inward;
    (void)version; // read and ignored
    m_bInward = inward > 0;
}

} // namespace orvia
