#include "effects/image/CrumbleEffect.h"

#include "effects/image/CrumbleParams.h"
#include "effects/image/PieceMotion.h"

namespace orvia {

CCrumbleEffect::CCrumbleEffect() : CPieceImageEffect(kKind, std::make_unique<CCrumbleParams>(), true) {}

int32_t CCrumbleEffect::PieceRows() const
{
    return static_cast<const CCrumbleParams&>(Params()).m_nRows;
}

int32_t CCrumbleEffect::PieceColumns() const
{
    return static_cast<const CCrumbleParams&>(Params()).m_nColumns;
}

void CCrumbleEffect::LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random)
{
    image::LayOutCrumble(pieces, random);
}

void CCrumbleEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const double time = p * (LastIndex() - FirstIndex());
    image::PlaceCrumble(m_pieces, static_cast<const CCrumbleParams&>(Params()), info.width, info.height, p, time);
    image::CFieldArrays arrays;
    FillArrays(arrays);
    DrawArrays(arrays);
}

} // namespace orvia
