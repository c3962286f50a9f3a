#include "effects/image/AssembleParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CAssembleParams::CAssembleParams() = default;

void CAssembleParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns << m_bOnXAxis << m_bOnYAxis << m_bOnZAxis << m_bAlphaBuild << m_bAboutXAxis << m_bAboutYAxis << m_bAboutZAxis << m_bNoRotation << m_bSynchronized << m_nFromX << m_nFromY << m_nFromZ;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nRows >> m_nColumns >> m_bOnXAxis >> m_bOnYAxis >> m_bOnZAxis >> m_bAlphaBuild >> m_bAboutXAxis >> m_bAboutYAxis >> m_bAboutZAxis >> m_bNoRotation >> m_bSynchronized >> m_nFromX >> m_nFromY >> m_nFromZ;
    (void)version; // read and ignored
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
}

} // namespace orvia
