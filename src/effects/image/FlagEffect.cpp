#include "effects/image/FlagEffect.h"

#include "effects/image/EvaluatedPatch.h"
#include "effects/image/FlagParams.h"
#include "effects/image/SurfaceGeometry.h"

namespace orvia {

namespace {

constexpr int32_t kFlagCells = 40;

} // namespace

CFlagEffect::CFlagEffect() : CImageEffect(kKind, std::make_unique<CFlagParams>(), true) {}

bool CFlagEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    (void)info;
    m_steps = lastIndex - firstIndex;
    return true;
}

void CFlagEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CFlagParams&>(Params());
    const image::FlagNet net =
        image::MakeFlagNet(params, info.width, info.height, image::FlagPhase(params.m_nWindSpeed, p, m_steps));
    const std::array<image::Vec2f, 4> corners = {
        image::Vec2f{0.0f, 0.0f}, image::Vec2f{0.0f, static_cast<float>(info.texT)},
        image::Vec2f{static_cast<float>(info.texS), 0.0f},
        image::Vec2f{static_cast<float>(info.texS), static_cast<float>(info.texT)}};
    image::DrawEvaluatedPatch(net.data(), image::kFlagSide, corners, kFlagCells);
}

} // namespace orvia
