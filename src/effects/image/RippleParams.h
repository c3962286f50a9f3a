#pragma once

// CRippleParams: the Ripple grid and its rings (cycles, amplitude, speed).
// Fade on by default. Record: version 2, rows, columns, amplitude, speed,
// cycles (a record of version 1 has no cycles and keeps the effect's). A
// stored grid is kept within 1 to 60 each.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CRippleParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 2;
    static constexpr int32_t kMaxCount = 60;

    CRippleParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CRippleParams>(*this); }

    int32_t m_nRows = 10;
    int32_t m_nColumns = 10;
    int32_t m_nCycles = 4;
    int32_t m_nAmplitude = 4;
    int32_t m_nSpeed = 50;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
