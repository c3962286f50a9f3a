#pragma once

// CCrumbleEffect: the "Crumble" image effect (kind 15): the picture cut
// into rows x columns pieces that fall away tumbling and drifting, all at
// once, or (progressive) each when a front sweeping from the chosen corner,
// edge or the centre has passed it, later by 20 time units per unit of
// distance.

#include "effects/image/PieceImageEffect.h"

namespace orvia {

class CCrumbleEffect : public CPieceImageEffect
{
public:
    static constexpr int32_t kKind = 15;
    CCrumbleEffect();

protected:
    int32_t PieceRows() const override;
    int32_t PieceColumns() const override;
    void LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
