#pragma once

// CGlobeParams: the Globe's sphere (radius in tenths), its turns over the
// effect (0 to 10), the axis it spins about (0 x, 1 y, 2 z), the direction
// and whether faces turned away are culled. Fade on by default. Record:
// version 1, radius, speed, axis, culling: the direction is not stored, so
// a read effect keeps the one it was made with.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CGlobeParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;

    CGlobeParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CGlobeParams>(*this); }

    int32_t m_bCulling = 0;
    bool m_bClockwise = false;
    int32_t m_nSpeed = 1;
    int32_t m_nRadius = 5;
    int32_t m_nAxis = 1;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
