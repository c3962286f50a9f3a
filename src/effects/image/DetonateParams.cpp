#include "effects/image/DetonateParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

CDetonateParams::CDetonateParams() = default;

CDetonateParams::CDetonateParams(const CDetonateParams& other) : CEffectParams2D(other)
{
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_bFade = true;
}

std::unique_ptr<CEffectParams2D> CDetonateParams::Clone() const
{
    auto copy = std::make_unique<CDetonateParams>();
    *copy = *this;
    return copy;
}

void CDetonateParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nRows >> m_nColumns;
    (void)version; // read and ignored
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
}

} // namespace orvia
