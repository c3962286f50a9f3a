// What a camera drawn into the frame buffer asks of it: the view angle the
// buffer shows and the viewing distance of an editing view.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/ViewAngle.h"

namespace orvia {

// What a camera drawn here asks (FrameBufferCameraView.cpp): the current
// view angle's index and kind; the viewing distance of the current view
// angle when it is an editing view (not the camera view) and the buffer
// neither plays nor prepares a play; the eye word of a pass (one pass
// for both eyes: the buffer draws no stereo pair itself).
int32_t CFrameBuffer::GetViewAngleIndex() const
{
    return static_cast<int32_t>(GetCurrentViewAngle());
}

int32_t CFrameBuffer::GetViewAngleKind() const
{
    return m_state->viewAngles[GetCurrentViewAngle()].GetKind();
}

bool CFrameBuffer::GetEditingViewDistance(double* distance) const
{
    const CViewAngle& angle = m_state->viewAngles[GetCurrentViewAngle()];
    // The camera view looks through the camera as it stands; a play shows
    // the camera's own view whatever the editing view is.
    if (!distance || angle.IsCameraView() || IsPlaying() || IsPreparing())
        return false;
    *distance = angle.GetDistance();
    return true;
}

uint32_t CFrameBuffer::GetEyeFlags() const
{
    return kEyeMono;
}

} // namespace orvia
