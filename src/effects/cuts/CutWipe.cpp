#include "effects/cuts/CutWipe.h"

#include "effects/cuts/CutGeometry.h"
#include "effects/cuts/CutWipeParams.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

namespace {

// One strip across the whole picture, its texture following its position.
void DrawStrip(const cuts::WipeStrip& strip, bool horizontal, double width, double height)
{
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    glBegin(GL_QUADS);
    if (horizontal) {
        const double s0 = (strip.from + hw) / width;
        const double s1 = (strip.to + hw) / width;
        glColor4d(1.0, 1.0, 1.0, strip.alphaFrom);
        glTexCoord2d(s0, 1.0);
        glVertex2d(strip.from, hh);
        glTexCoord2d(s0, 0.0);
        glVertex2d(strip.from, -hh);
        glColor4d(1.0, 1.0, 1.0, strip.alphaTo);
        glTexCoord2d(s1, 0.0);
        glVertex2d(strip.to, -hh);
        glTexCoord2d(s1, 1.0);
        glVertex2d(strip.to, hh);
    } else {
        const double t0 = (strip.from + hh) / height;
        const double t1 = (strip.to + hh) / height;
        glColor4d(1.0, 1.0, 1.0, strip.alphaTo);
        glTexCoord2d(0.0, t1);
        glVertex2d(-hw, strip.to);
        glTexCoord2d(1.0, t1);
        glVertex2d(hw, strip.to);
        glColor4d(1.0, 1.0, 1.0, strip.alphaFrom);
        glTexCoord2d(1.0, t0);
        glVertex2d(hw, strip.from);
        glTexCoord2d(0.0, t0);
        glVertex2d(-hw, strip.from);
    }
    glEnd();
}

} // namespace

void CCutWipe::Draw(int32_t frame, int32_t field)
{
    const auto& params = static_cast<const CCutWipeParams&>(Params());
    const double p = GetProgress(frame, field);
    const double width = GetExtentWidth();
    const double height = GetExtentHeight();
    const auto layout = cuts::WipeFrame(params.m_nDirection, params.m_nSize, params.m_bFade, p, width, height);
    if (!layout || !BindPicture())
        return;
    PushPictureFrame();
    glEnable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    if (layout->band)
        DrawStrip(*layout->band, layout->horizontal, width, height);
    if (layout->rest)
        DrawStrip(*layout->rest, layout->horizontal, width, height);
    UnbindPicture();
    PopPictureFrame();
}

} // namespace orvia
