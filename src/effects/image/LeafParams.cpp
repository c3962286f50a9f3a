#include "effects/image/LeafParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

CLeafParams::CLeafParams() = default;

void CLeafParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nCoverage;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nCoverage;
    (void)version; // read and ignored
}

} // namespace orvia
