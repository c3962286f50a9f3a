#pragma once

// CRollPageParams: the parameters of the Page Roll effect: the side the roll
// starts from (0 Left, 1 Top, 2 Right, 3 Bottom; default Right) and its
// radius in percent of the picture's extent (3; a stored radius is kept
// within 0 to 100). Record: version 1, side, radius.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CRollPageParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CRollPageParams>(*this); }

    int32_t m_nSide = 2;
    int32_t m_nRadiusPercent = 3;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
