#include "effects/cuts/CutStatic.h"

#include "platform/egl/GLHeaders.h"

namespace orvia {

void CCutStatic::Draw(int32_t frame, int32_t field)
{
    (void)frame; // the picture stands still for the effect's length
    (void)field;
    if (!BindPicture())
        return;
    glEnable(GL_BLEND);
    PushPictureFrame();
    DrawPictureQuad(1.0);
    PopPictureFrame();
    UnbindPicture();
}

} // namespace orvia
