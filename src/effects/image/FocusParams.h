#pragma once

// CFocusParams: the Focus anchor (0 centre, 1 top right, 2 bottom right,
// 3 bottom left, 4 top left, 5 top, 6 bottom, 7 left, 8 right edge) and
// stretch L (1 to 100); two reserved words are stored and copied. Fade on
// by default. Record: version 1, reserved 1, reserved 2, anchor, length.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CFocusParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;

    CFocusParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CFocusParams>(*this); }

    int32_t m_nReserved1 = 10;
    int32_t m_nReserved2 = 10;
    int32_t m_nFocusFrom = 0;
    int32_t m_nFocusLength = 10;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
