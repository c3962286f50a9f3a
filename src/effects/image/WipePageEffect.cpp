#include "effects/image/WipePageEffect.h"

#include "effects/image/WipePageParams.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

void Corner(double s, double t, double x, double y, double alpha)
{
    glColor4d(1.0, 1.0, 1.0, alpha);
    glTexCoord2d(s, t);
    glVertex2d(x, y);
}

} // namespace

CWipePageEffect::CWipePageEffect() : CImageEffect(kKind, std::make_unique<CWipePageParams>(), true) {}

void CWipePageEffect::BeginBuild(int32_t firstIndex, int32_t lastIndex)
{
    m_records.assign(static_cast<size_t>(std::max(lastIndex - firstIndex + 1, 1)), image::FlatPicture{});
    const int32_t span = 2 * Params().m_nEndFrame - 2 * Params().m_nStartFrame;
    m_counter = Params().m_bReversed ? span : 0;
    m_remaining = Params().m_bReversed ? 0 : span;
}

size_t CWipePageEffect::RecordSlot(int32_t counter) const
{
    // The counter runs over the effect's fields, the records over the
    // node's: an effect longer than its node shares the last record.
    return static_cast<size_t>(std::clamp<int32_t>(counter, 0, static_cast<int32_t>(m_records.size()) - 1));
}

void CWipePageEffect::BuildField(int32_t fieldIndex, double p, const ImageInfo& info)
{
    (void)fieldIndex;
    const auto& params = static_cast<const CWipePageParams&>(Params());
    const bool reversed = params.m_bReversed;
    const int32_t span = 2 * params.m_nEndFrame - 2 * params.m_nStartFrame;
    const auto cut = image::WipePagePicture(params.m_nSide, p, info.width, info.height, info.texS, info.texT);
    const image::FlatPicture picture = cut ? *cut : image::RestPicture(info.width, info.height, info.texS, info.texT);
    m_records[RecordSlot(m_counter)] = picture;
    const double alpha = params.m_bFade ? 1.0 - p : 1.0;
    const image::WipeBand band = image::WipePageBand(m_counter, m_remaining, params.m_nSoftness, alpha);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBegin(GL_QUADS);
    Corner(picture.sLeft, picture.tTop, picture.left, picture.top, alpha);
    Corner(picture.sLeft, picture.tBottom, picture.left, picture.bottom, alpha);
    Corner(picture.sRight, picture.tBottom, picture.right, picture.bottom, alpha);
    Corner(picture.sRight, picture.tTop, picture.right, picture.top, alpha);
    glEnd();
    if (cut && m_counter > 0 && band.fields > 0) {
        const image::FlatPicture& old = m_records[RecordSlot(reversed ? m_counter + band.fields : m_counter - band.fields)];
        const double outer = band.outerAlpha;
        glBegin(GL_QUADS);
        switch (params.m_nSide) {
        case 2: { // Right
            const double d = std::abs(old.right - picture.right);
            const double ds = std::abs(old.sRight - picture.sRight);
            Corner(picture.sRight, picture.tBottom, picture.right, picture.bottom, alpha);
            Corner(picture.sRight + ds, old.tBottom, picture.right + d, old.bottom, outer);
            Corner(picture.sRight + ds, old.tTop, picture.right + d, old.top, outer);
            Corner(picture.sRight, picture.tTop, picture.right, picture.top, alpha);
            break;
        }
        case 0: { // Left
            const double d = std::abs(old.left - picture.left);
            const double ds = std::abs(old.sLeft - picture.sLeft);
            Corner(picture.sLeft - ds, old.tBottom, picture.left - d, old.bottom, outer);
            Corner(picture.sLeft, picture.tBottom, picture.left, picture.bottom, alpha);
            Corner(picture.sLeft, picture.tTop, picture.left, picture.top, alpha);
            Corner(picture.sLeft - ds, old.tTop, picture.left - d, old.top, outer);
            break;
        }
        case 1: { // Top
            const double d = std::abs(old.top - picture.top);
            const double dt = std::abs(old.tTop - picture.tTop);
            Corner(picture.sLeft, picture.tTop, picture.left, picture.top, alpha);
            Corner(picture.sRight, picture.tTop, picture.right, picture.top, alpha);
            Corner(old.sRight, picture.tTop - dt, old.right, picture.top + d, outer);
            Corner(old.sLeft, picture.tTop - dt, old.left, picture.top + d, outer);
            break;
        }
        default: { // Bottom
            const double d = std::abs(old.bottom - picture.bottom);
            const double dt = std::abs(old.tBottom - picture.tBottom);
            Corner(old.sLeft, picture.tBottom + dt, old.left, picture.bottom - d, outer);
            Corner(old.sRight, picture.tBottom + dt, old.right, picture.bottom - d, outer);
            Corner(picture.sRight, picture.tBottom, picture.right, picture.bottom, alpha);
            Corner(picture.sLeft, picture.tBottom, picture.left, picture.bottom, alpha);
            break;
        }
        }
        glEnd();
    }
    if (!reversed && m_counter < span) {
        ++m_counter;
        --m_remaining;
    } else if (reversed && m_counter > 0) {
        --m_counter;
        ++m_remaining;
    }
}

} // namespace orvia
