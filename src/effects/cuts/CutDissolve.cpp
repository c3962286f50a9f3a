#include "effects/cuts/CutDissolve.h"

#include "platform/egl/GLHeaders.h"

namespace orvia {

void CCutDissolve::Draw(int32_t frame, int32_t field)
{
    const double p = GetProgress(frame, field);
    if (!BindPicture())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE);
    PushPictureFrame();
    DrawPictureQuad(1.0 - p);
    PopPictureFrame();
    UnbindPicture();
}

} // namespace orvia
