#pragma once

// CWipePageParams: the parameters of the Page Wipe effect: the side cut away
// (0 Left, 1 Top, 2 Right, 3 Bottom; default Right) and the length of its
// soft band in fields (3; a stored length is kept within 0 to 100). Record:
// version 1, side, softness.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CWipePageParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CWipePageParams>(*this); }

    int32_t m_nSide = 2;
    int32_t m_nSoftness = 3;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
