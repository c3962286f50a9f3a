#pragma once

// CLeafParams: how far the Leaf's four quarters overlap, 0 to 99. Record:
// version 1, coverage.

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CLeafParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;

    CLeafParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CLeafParams>(*this); }

    int32_t m_nCoverage = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
