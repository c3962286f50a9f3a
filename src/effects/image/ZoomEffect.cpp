#include "effects/image/ZoomEffect.h"

#include "effects/image/ImageEffectDrawing.h"
#include "effects/image/ZoomParams.h"

namespace orvia {

namespace {

constexpr int32_t kZoomCells = 5;

} // namespace

CZoomEffect::CZoomEffect() : CImageEffect(kKind, std::make_unique<CZoomParams>(), false) {}

void CZoomEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    const auto& params = static_cast<const CZoomParams&>(Params());
    if (const auto picture = image::ZoomPicture(params.m_nAnchor, p, info.width, info.height, info.texS, info.texT))
        image::DrawFlatPatch(*picture, kZoomCells);
    (void)fieldIndex;
}

} // namespace orvia
