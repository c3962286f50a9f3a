#include "effects/image/WipePageParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

void CWipePageParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nSide << m_nSoftness;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nSide >> m_nSoftness;
    (void)version; // read and ignored
    m_nSoftness = std::clamp(m_nSoftness, 0, 100);
}

} // namespace orvia
