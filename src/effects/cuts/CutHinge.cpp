#include "effects/cuts/CutHinge.h"

#include "effects/cuts/CutGeometry.h"
#include "effects/cuts/CutHingeParams.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

void CCutHinge::Draw(int32_t frame, int32_t field)
{
    const auto& params = static_cast<const CCutHingeParams&>(Params());
    const double p = GetProgress(frame, field);
    glEnable(GL_BLEND);
    if (!BindPicture())
        return;
    PushPictureFrame();
    if (const auto turn = cuts::HingeRotation(params.m_nDirection, params.m_nOrientation, p, GetExtentWidth(),
                                              GetExtentHeight())) {
        glTranslated(turn->pivotX, turn->pivotY, 0.0);
        glRotated(turn->angle, turn->aboutY ? 0.0 : 1.0, turn->aboutY ? 1.0 : 0.0, 0.0);
        glTranslated(-turn->pivotX, -turn->pivotY, 0.0);
    }
    DrawPictureQuad(params.m_bFade ? 1.0 - p : 1.0);
    UnbindPicture();
    PopPictureFrame();
}

} // namespace orvia
