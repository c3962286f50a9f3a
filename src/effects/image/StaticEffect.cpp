#include "effects/image/StaticEffect.h"

namespace orvia {

CStaticEffect::CStaticEffect() : CImageEffect(kKind, std::make_unique<CEffectParams2D>(), true) {}

void CStaticEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    (void)p;
    (void)info; // nothing is prepared
}

} // namespace orvia
