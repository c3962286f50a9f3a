#include "effects/image/LeafEffect.h"

#include "effects/image/EvaluatedPatch.h"
#include "effects/image/LeafParams.h"
#include "effects/image/SurfaceGeometry.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr int32_t kLeafCells = 10;

} // namespace

CLeafEffect::CLeafEffect() : CImageEffect(kKind, std::make_unique<CLeafParams>(), true) {}

void CLeafEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CLeafParams&>(Params());
    const auto leaves = image::MakeLeaves(params.m_nCoverage, info.width, info.height, info.texS, info.texT, p);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    for (int32_t k = 0; k < image::kLeafCount; ++k) {
        const image::Leaf arranged = image::ArrangeLeaf(leaves[static_cast<size_t>(k)], k);
        image::DrawEvaluatedPatch(arranged.net.data(), image::kLeafSide, arranged.corners, kLeafCells);
    }
    glPopAttrib();
}

} // namespace orvia
