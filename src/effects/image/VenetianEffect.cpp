#include "effects/image/VenetianEffect.h"

#include "effects/image/ImageEffectGeometry.h"
#include "effects/image/VenetianParams.h"
#include "platform/gl/GLHeaders.h"

namespace orvia {

CVenetianEffect::CVenetianEffect() : CImageEffect(kKind, std::make_unique<CVenetianParams>(), true) {}

void CVenetianEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CVenetianParams&>(Params());
    const int32_t n = params.m_nFolds;
    if (n <= 0 || (params.m_nOrientation != 0 && params.m_nOrientation != 1))
        return;
    const double w = info.width;
    const double h = info.height;
    const double angle = image::VenetianAngle(p);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_TEXTURE_2D);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    for (int32_t k = 0; k < n; ++k) {
        const double hinge = image::VenetianHinge(params.m_nOrientation, n, k, w, h);
        glPushMatrix();
        if (params.m_nOrientation == 0) {
            const double s0 = k * info.texS / n;
            const double s1 = (k + 1) * info.texS / n;
            glTranslated(hinge, 0.0, 0.0);
            glRotated(angle, 0.0, 1.0, 0.0);
            glBegin(GL_QUADS);
            glTexCoord2d(s0, 0.0);
            glVertex2d(0.0, h / 2.0);
            glTexCoord2d(s0, info.texT);
            glVertex2d(0.0, -h / 2.0);
            glTexCoord2d(s1, info.texT);
            glVertex2d(w / n, -h / 2.0);
            glTexCoord2d(s1, 0.0);
            glVertex2d(w / n, h / 2.0);
            glEnd();
        } else {
            const double t0 = k * info.texT / n;
            const double t1 = (k + 1) * info.texT / n;
            glTranslated(0.0, hinge, 0.0);
            glRotated(-angle, 1.0, 0.0, 0.0);
            glBegin(GL_QUADS);
            glTexCoord2d(0.0, t0);
            glVertex2d(-w / 2.0, 0.0);
            glTexCoord2d(info.texS, t0);
            glVertex2d(w / 2.0, 0.0);
            glTexCoord2d(info.texS, t1);
            glVertex2d(w / 2.0, -h / n);
            glTexCoord2d(0.0, t1);
            glVertex2d(-w / 2.0, -h / n);
            glEnd();
        }
        glPopMatrix();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_NORMALIZE);
}

} // namespace orvia
