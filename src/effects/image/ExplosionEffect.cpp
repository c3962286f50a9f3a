#include "effects/image/ExplosionEffect.h"

#include "effects/image/ExplosionParams.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"

namespace orvia {

CExplosionEffect::CExplosionEffect() : CImageEffect(kKind, std::make_unique<CExplosionParams>(), true) {}

void CExplosionEffect::BuildFragments()
{
    const auto& params = static_cast<const CExplosionParams&>(Params());
    m_random.Reseed();
    m_fragments = image::ExplosionFragments(params.m_nLayers, params.m_nSections, m_random);
}

bool CExplosionEffect::PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
{
    (void)info;
    m_firstIndex = firstIndex;
    m_lastIndex = lastIndex;
    BuildFragments();
    return true;
}

void CExplosionEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    const double tau = p * (m_lastIndex - m_firstIndex);
    const double centreX = GetFieldAttribute(m_firstIndex, fieldIndex, attr::XCenter);
    const double centreY = GetFieldAttribute(m_firstIndex, fieldIndex, attr::YCenter);
    const double centreZ = GetFieldAttribute(m_firstIndex, fieldIndex, attr::ZCenter);
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT);
    glFrontFace(GL_CW);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glMatrixMode(GL_MODELVIEW);
    for (const image::ExplosionFragment& fragment : m_fragments) {
        const image::PlacedFragment placed =
            image::PlaceFragment(fragment, info.width, info.height, info.texS, info.texT, tau);
        const double px = placed.pivot.x + centreX;
        const double py = placed.pivot.y + centreY;
        const double pz = centreZ;
        const bool pivot = px != 0.0 || py != 0.0 || pz != 0.0;
        glPushMatrix();
        if (pivot)
            glTranslated(px, py, pz);
        glRotated(placed.angle[0], 1.0, 0.0, 0.0);
        glRotated(placed.angle[1], 0.0, 1.0, 0.0);
        glRotated(placed.angle[2], 0.0, 0.0, 1.0);
        if (pivot)
            glTranslated(-px, -py, -pz);
        glBegin(GL_TRIANGLES);
        for (size_t k = 0; k < 3; ++k) {
            glTexCoord2d(placed.texture[k].x, placed.texture[k].y);
            glVertex3d(placed.position[k].x, placed.position[k].y, 0.0);
        }
        glEnd();
        glPopMatrix();
    }
    glPopAttrib();
}

} // namespace orvia
