#pragma once

// CCurtainParams: the Curtain sheet's grid, its ripple (cycles, amplitude,
// speed) and where it is drawn to (0 Right, 1 Left, 2 Top, 3 Bottom,
// 4 Center). Record: version 1, rows, columns, amplitude, speed, direction:
// the cycles are not stored, so a read effect keeps the cycles it was made
// with. A stored grid is kept within 1 to 60 each.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CCurtainParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMaxCount = 60;

    CCurtainParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CCurtainParams>(*this); }

    int32_t m_nRows = 10;
    int32_t m_nColumns = 10;
    int32_t m_nCycles = 4;
    int32_t m_nAmplitude = 6;
    int32_t m_nSpeed = 50;
    int32_t m_nDirection = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
