#pragma once

// CTurnPageParams: the parameters of the Page Turn effect: two stored values
// nothing reads (10, 10), the corner or side lifted first (0 LTop, 1 Top, 2
// RTop, 3 Right, 4 RBottom, 5 Bottom, 6 LBottom, 7 Left; default 4) and the
// orientation (0 Inside, 1 Outside, the default; any other value behaves as
// Inside). Record: version 2, the two values, direction, orientation (read
// from version 2 on).

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CTurnPageParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 2;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CTurnPageParams>(*this); }

    int32_t m_nValueA = 10;
    int32_t m_nValueB = 10;
    int32_t m_nDirection = 4;
    int32_t m_nOrientation = 1;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
