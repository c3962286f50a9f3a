#pragma once

// CSlideParams: the parameters of the Slide effect: two stored values
// nothing reads (10, 10) and the direction it slides to (0 Right, 1 Left, 2
// Top, 3 Bottom, 4 RBottom, 5 LBottom, 6 LTop, 7 RTop). Record: version 1,
// the two values, the direction.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CSlideParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CSlideParams>(*this); }

    int32_t m_nValueA = 10;
    int32_t m_nValueB = 10;
    int32_t m_nDirection = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
