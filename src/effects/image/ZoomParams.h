#pragma once

// CZoomParams: the parameters of the Zoom effect: two stored values nothing
// reads (10, 10) and the anchor it shrinks towards (0 Center, 1 RTop, 2
// RBottom, 3 LBottom, 4 LTop, 5 Top, 6 Bottom, 7 Left, 8 Right). Record:
// version 1, the two values, the anchor.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CZoomParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CZoomParams>(*this); }

    int32_t m_nValueA = 10;
    int32_t m_nValueB = 10;
    int32_t m_nAnchor = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
