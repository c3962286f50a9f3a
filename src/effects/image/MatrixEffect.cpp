#include "effects/image/MatrixEffect.h"

#include "effects/image/MatrixParams.h"
#include "effects/image/SurfaceGeometry.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

CMatrixEffect::CMatrixEffect() : CImageEffect(kKind, std::make_unique<CMatrixParams>(), true) {}

bool CMatrixEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    (void)info;
    m_steps = lastIndex - firstIndex;
    return true;
}

void CMatrixEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CMatrixParams&>(Params());
    const std::vector<image::MatrixTile> tiles = image::MatrixTiles(
        params.m_nRows, params.m_nColumns, params.m_nSpeed, info.width, info.height, info.texS, info.texT, p * m_steps);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (const image::MatrixTile& tile : tiles) {
        for (size_t k = 0; k < 4; ++k) {
            glTexCoord2f(tile.texture[k].s, tile.texture[k].t);
            glVertex3f(tile.corners[k].x, tile.corners[k].y, tile.corners[k].z);
        }
    }
    glEnd();
    glPopAttrib();
}

} // namespace orvia
