#pragma once

// CDetonateEffect: the "Detonate" image effect (kind 18): the picture cut
// into rows x columns pieces that each turn whole turns about the three
// axes and drift in a random direction as p runs from 0 to 1 (whole at
// p = 0). Fade is on in every effect made.

#include "effects/image/PieceImageEffect.h"

namespace orvia {

class CDetonateEffect : public CPieceImageEffect
{
public:
    static constexpr int32_t kKind = 18;
    CDetonateEffect();

protected:
    int32_t PieceRows() const override;
    int32_t PieceColumns() const override;
    void LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
