#include "effects/image/RollPageEffect.h"

#include "effects/image/ImageEffectDrawing.h"
#include "effects/image/RollPageParams.h"
#include "platform/gl/GLHeaders.h"

#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kFlatCells = 10;
constexpr int32_t kRollSegments = 24;
constexpr double kPi = 3.14159265358979323846;

// The cylinder of the roll about its axis, textured with the band of the
// picture its circumference takes up from `from`.
void DrawRoll(bool horizontal, double axis, double radius, double length, double from, double circumference,
              double across)
{
    glBegin(GL_QUAD_STRIP);
    for (int32_t k = 0; k <= kRollSegments; ++k) {
        const double theta = 2.0 * kPi * k / kRollSegments;
        const double along = from + circumference * k / kRollSegments;
        const double offset = radius * std::cos(theta);
        const double depth = radius * std::sin(theta);
        if (horizontal) {
            glTexCoord2d(along, 0.0);
            glVertex3d(axis + offset, length / 2.0, depth);
            glTexCoord2d(along, across);
            glVertex3d(axis + offset, -length / 2.0, depth);
        } else {
            glTexCoord2d(0.0, along);
            glVertex3d(-length / 2.0, axis + offset, depth);
            glTexCoord2d(across, along);
            glVertex3d(length / 2.0, axis + offset, depth);
        }
    }
    glEnd();
}

} // namespace

CRollPageEffect::CRollPageEffect() : CImageEffect(kKind, std::make_unique<CRollPageParams>(), true) {}

void CRollPageEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CRollPageParams&>(Params());
    const auto layout =
        image::RollPage(params.m_nSide, params.m_nRadiusPercent, p, info.width, info.height, info.texS, info.texT);
    if (!layout) {
        image::DrawFlatPatch(image::RestPicture(info.width, info.height, info.texS, info.texT), kFlatCells);
        return;
    }
    const bool horizontal = params.m_nSide == 0 || params.m_nSide == 2;
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    image::DrawFlatPatch(layout->flat, kFlatCells);
    if (p == 0.0)
        return;
    const double extent = horizontal ? info.width : info.height;
    const double texExtent = horizontal ? info.texS : info.texT;
    const double circumference = extent > 0.0 ? layout->radius / extent * texExtent * 2.0 * kPi : 0.0;
    const double rolledTex = extent > 0.0 ? layout->rolled / extent * texExtent : 0.0;
    // The band the roll has taken up begins at the cut edge.
    const bool fromHigh = params.m_nSide == 2 || params.m_nSide == 3;
    const double from = fromHigh ? texExtent - rolledTex : rolledTex - circumference;
    glEnable(GL_TEXTURE_2D);
    if (params.m_nSide == 3) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    DrawRoll(horizontal, layout->axis, layout->radius, horizontal ? info.height : info.width, from, circumference,
             horizontal ? info.texT : info.texS);
    glDisable(GL_DEPTH_TEST);
}

} // namespace orvia
