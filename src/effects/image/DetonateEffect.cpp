#include "effects/image/DetonateEffect.h"

#include "effects/image/DetonateParams.h"
#include "effects/image/PieceMotion.h"

namespace orvia {

namespace {

// The kind's defaults, which every effect copies (and the copy has fade on).
const CDetonateParams& Prototype()
{
    static const CDetonateParams prototype;
    return prototype;
}

} // namespace

CDetonateEffect::CDetonateEffect() : CPieceImageEffect(kKind, std::make_unique<CDetonateParams>(Prototype()), true) {}

int32_t CDetonateEffect::PieceRows() const
{
    return static_cast<const CDetonateParams&>(Params()).m_nRows;
}

int32_t CDetonateEffect::PieceColumns() const
{
    return static_cast<const CDetonateParams&>(Params()).m_nColumns;
}

void CDetonateEffect::LayOut(std::vector<image::CEffectPiece>& pieces, CEffectRandom& random)
{
    image::LayOutDetonate(pieces, random);
}

void CDetonateEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    (void)info;
    image::PlaceDetonate(m_pieces, p);
    image::CFieldArrays arrays;
    FillArrays(arrays);
    DrawArrays(arrays);
}

} // namespace orvia
