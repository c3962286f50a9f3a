#include "effects/image/MatrixParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CMatrixParams::CMatrixParams()
{
    m_bFade = true;
}

void CMatrixParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns << static_cast<uint8_t>(m_bAddRotation ? 1 : 0)
           << static_cast<uint8_t>(m_bRandom ? 1 : 0);
        return;
    }
    uint32_t version = 0;
    uint8_t rotation = 0;
    uint8_t random = 0;
    ar >> version >> m_nRows >> m_nColumns >> rotation >> random;
    (void)version; // read and ignored
    m_bAddRotation = rotation != 0;
    m_bRandom = random != 0;
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
}

} // namespace orvia
