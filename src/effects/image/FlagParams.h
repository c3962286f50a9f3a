#pragma once

// CFlagParams: the Flag's wind (speed 0 to 10, direction 0 across the
// columns, 1 across the rows) and the axes its waves move the cloth along.
// Record: version 1, wind speed, wave x, wave y, wave z, wind direction.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CFlagParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;

    CFlagParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CFlagParams>(*this); }

    int32_t m_nWindSpeed = 4;
    int32_t m_bWaveX = 0;
    int32_t m_bWaveY = 0;
    int32_t m_bWaveZ = 1;
    int32_t m_nWindDirection = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
