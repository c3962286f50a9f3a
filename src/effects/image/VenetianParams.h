#pragma once

// CVenetianParams: the parameters of the Venetian effect: its slats'
// orientation (0 vertical, 1 horizontal) and number (10; a stored number is
// kept within 0 to 999, what the dialog offers, so that a record cannot make
// a build without end). Record: version 1, orientation, folds.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CVenetianParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CVenetianParams>(*this); }

    int32_t m_nOrientation = 0;
    int32_t m_nFolds = 10;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
