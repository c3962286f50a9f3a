#include "effects/cuts/CutPush.h"

#include "effects/cuts/CutGeometry.h"
#include "effects/cuts/CutPushParams.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

void CCutPush::Draw(int32_t frame, int32_t field)
{
    const auto& params = static_cast<const CCutPushParams&>(Params());
    const double p = GetProgress(frame, field);
    glEnable(GL_BLEND);
    if (!BindPicture())
        return;
    PushPictureFrame();
    const cuts::Offset3 offset = cuts::PushOffset(params.m_nDirection, p, GetExtentWidth(), GetExtentHeight());
    glTranslated(offset.x, offset.y, offset.z);
    DrawPictureQuad(params.m_bFade ? 1.0 - p : 1.0);
    UnbindPicture();
    PopPictureFrame();
}

} // namespace orvia
