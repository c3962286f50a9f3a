#include "effects/image/TurnPageEffect.h"

#include "effects/image/ImageEffectDrawing.h"
#include "effects/image/ImageEffectGeometry.h"
#include "effects/image/TurnPageParams.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr int32_t kMeshSteps = 24;

} // namespace

CTurnPageEffect::CTurnPageEffect() : CImageEffect(kKind, std::make_unique<CTurnPageParams>(), true) {}

void CTurnPageEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CTurnPageParams&>(Params());
    const auto lift = image::TurnLift(params.m_nDirection);
    const effects::CurlGrid grid =
        lift ? effects::CurlPage(*lift, p, info.width, info.height, image::TurnLiftSign(params.m_nOrientation))
             : effects::RestPage(info.width, info.height);
    // The arrangement of the grid decides the mesh's winding and the side its
    // normals face; front faces are clockwise while it is drawn.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_AUTO_NORMAL);
    image::DrawCurledPage(grid, image::TurnGridArrangement(params.m_nDirection, params.m_nOrientation), info.texS,
                          info.texT, kMeshSteps);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_AUTO_NORMAL);
    glFrontFace(GL_CCW);
}

} // namespace orvia
