#include "effects/image/GlobeEffect.h"

#include "effects/image/GlobeParams.h"
#include "effects/image/SurfaceGeometry.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

constexpr double kGlobeRadiusUnit = 0.1;

} // namespace

CGlobeEffect::CGlobeEffect() : CImageEffect(kKind, std::make_unique<CGlobeParams>(), true) {}

bool CGlobeEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    (void)info;
    m_steps = lastIndex - firstIndex;
    return true;
}

void CGlobeEffect::BeginBuild(int32_t firstIndex, int32_t lastIndex)
{
    (void)firstIndex;
    (void)lastIndex;
    C2DObjectPrimitive* image = GetImage();
    if (!m_bBorderToggled && image) {
        image->ToggleTextureBorder(true, false, nullptr);
        m_bBorderToggled = true;
    }
}

void CGlobeEffect::EndBuild()
{
    C2DObjectPrimitive* image = GetImage();
    if (m_bBorderToggled && image)
        image->ToggleTextureBorder(true, false, nullptr);
    m_bBorderToggled = false;
}

void CGlobeEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CGlobeParams&>(Params());
    const double r = params.m_nRadius * kGlobeRadiusUnit;
    const double angle = image::GlobeAngle(p, m_steps, params.m_nSpeed, params.m_bClockwise);
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (params.m_bCulling) {
        glFrontFace(GL_CCW);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    }
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const double axes[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    if (params.m_nAxis >= 0 && params.m_nAxis < 3)
        glRotated(angle, axes[params.m_nAxis][0], axes[params.m_nAxis][1], axes[params.m_nAxis][2]);
    for (int32_t band = 0; band < image::kGlobeBands; ++band) {
        glBegin(GL_QUAD_STRIP);
        for (const image::GlobeCorner& corner : image::GlobeBand(band, r, info.texS, info.texT)) {
            glTexCoord2f(corner.texture.s, corner.texture.t);
            glVertex3f(corner.position.x, corner.position.y, corner.position.z);
        }
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

} // namespace orvia
