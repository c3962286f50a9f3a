#include "effects/image/VenetianEffect.h"

#include "effects/image/ImageEffectGeometry.h"
#include "effects/image/VenetianParams.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"

#include <array>

namespace orvia {

namespace {

constexpr double kOrthoNear = -100.0;
constexpr double kOrthoFar = 100.0;

} // namespace

CVenetianEffect::CVenetianEffect() : CImageEffect(kKind, std::make_unique<CVenetianParams>(), true) {}

void CVenetianEffect::BeginBuild(int32_t firstIndex, int32_t lastIndex)
{
    (void)lastIndex;
    m_firstIndex = firstIndex;
}

void CVenetianEffect::SetOrthoProjection(double z)
{
    GLint viewport[4] = {0, 0, 0, 0};
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    const std::array<double, 4> window = {static_cast<double>(viewport[0]), static_cast<double>(viewport[1]),
                                          static_cast<double>(viewport[2]), static_cast<double>(viewport[3])};
    const std::optional<image::OrthoBox> box = image::VenetianOrthoBox(window, modelView, projection, z);
    // Matrices that cannot be inverted keep the projection as it is.
    if (!box)
        return;
    glLoadIdentity();
    glOrtho(box->left, box->right, box->bottom, box->top, kOrthoNear, kOrthoFar);
}

void CVenetianEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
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
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    SetOrthoProjection(GetFieldAttribute(m_firstIndex, fieldIndex, attr::ZPosition));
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
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_NORMALIZE);
}

} // namespace orvia
