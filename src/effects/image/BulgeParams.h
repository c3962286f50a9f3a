#pragma once

// CBulgeParams: the Bulge hemisphere at the first and last frame (radius in
// hundredths of a unit, position 0 LTop ... 8 RBottom) and whether it goes
// into the picture. Record: version 1, first radius, last radius, first
// position, last position, inward (0 or 1).

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CBulgeParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;

    CBulgeParams() = default;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CBulgeParams>(*this); }

    int32_t m_nFirstRadius = 20;
    int32_t m_nLastRadius = 20;
    int32_t m_nFirstPosition = 3;
    int32_t m_nLastPosition = 5;
    bool m_bInward = false;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
