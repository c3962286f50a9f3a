#include "effects/image/SlideEffect.h"

#include "effects/image/ImageEffectDrawing.h"
#include "effects/image/SlideParams.h"

namespace orvia {

namespace {

constexpr int32_t kSlideCells = 2;

} // namespace

CSlideEffect::CSlideEffect() : CImageEffect(kKind, std::make_unique<CSlideParams>(), true) {}

void CSlideEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    const auto& params = static_cast<const CSlideParams&>(Params());
    if (const auto picture = image::SlidePicture(params.m_nDirection, p, info.width, info.height, info.texS, info.texT))
        image::DrawFlatPatch(*picture, kSlideCells);
    (void)fieldIndex;
}

} // namespace orvia
