#pragma once

// CAssembleEffect: the "Assemble" image effect (kind 17): the picture built
// out of rows x columns pieces that start displaced along the chosen axes
// and travel to their places (each at its own speed unless synchronized),
// turning about the chosen axes; with Alpha Build the pieces stay in place
// and fade in one by one. Progress runs 0 to 100 when not reversed.

#include "effects/image/PieceImageEffect.h"

namespace orvia {

class CAssembleEffect : public CPieceImageEffect
{
public:
    static constexpr int32_t kKind = 17;
    CAssembleEffect();

protected:
    int32_t PieceRows() const override;
    int32_t PieceColumns() const override;
    void LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random) override;
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // the current colour as the build starts
};

} // namespace orvia
