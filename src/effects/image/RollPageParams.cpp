#include "effects/image/RollPageParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

void CRollPageParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nSide << m_nRadiusPercent;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nSide >> m_nRadiusPercent;
    (void)version; // read and ignored
    m_nRadiusPercent = std::clamp(m_nRadiusPercent, 0, 100);
}

} // namespace orvia
