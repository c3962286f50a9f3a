#pragma once

// CAssembleParams: the Assemble grid of pieces, where they come from along
// each axis (0, 1 or 2 Both), whether they fade in instead (Alpha Build),
// the axes they turn about and whether they all travel at one speed.
// Record: version 1, rows, columns, on x, on y, on z, alpha build, about x,
// about y, about z, no rotation, synchronized, from x, from y, from z; a
// stored grid is kept within 1 to 60 each (the dialog's range).

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CAssembleParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMaxCount = 60;

    CAssembleParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CAssembleParams>(*this); }

    int32_t m_nRows = 20;
    int32_t m_nColumns = 20;
    int32_t m_nFromX = 2;
    int32_t m_nFromY = 2;
    int32_t m_nFromZ = 2;
    int32_t m_bAlphaBuild = 0;
    int32_t m_bOnXAxis = 0;
    int32_t m_bOnYAxis = 0;
    int32_t m_bOnZAxis = 1;
    int32_t m_bAboutXAxis = 0;
    int32_t m_bNoRotation = 1;
    int32_t m_bAboutYAxis = 0;
    int32_t m_bAboutZAxis = 0;
    int32_t m_bSynchronized = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
