#include "effects/image/FocusEffect.h"

#include "effects/image/EvaluatedPatch.h"
#include "effects/image/FocusParams.h"
#include "effects/image/SurfaceGeometry.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr int32_t kFocusCells = 5;
constexpr int32_t kFocusSide = 2;

} // namespace

CFocusEffect::CFocusEffect() : CImageEffect(kKind, std::make_unique<CFocusParams>(), true) {}

void CFocusEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CFocusParams&>(Params());
    const std::array<image::Vec3f, 4> corners =
        image::FocusCorners(params.m_nFocusFrom, info.width, info.height, params.m_nFocusLength, p);
    const std::array<image::Vec2f, 4> texture = {
        image::Vec2f{0.0f, 0.0f}, image::Vec2f{0.0f, static_cast<float>(info.texT)},
        image::Vec2f{static_cast<float>(info.texS), 0.0f},
        image::Vec2f{static_cast<float>(info.texS), static_cast<float>(info.texT)}};
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    image::DrawEvaluatedPatch(corners.data(), kFocusSide, texture, kFocusCells);
    glPopAttrib();
}

} // namespace orvia
