#pragma once

// IOutputCameraView: what a camera asks of the output it is drawn into,
// beyond the scene's output port: which view angle the output shows, the
// viewing distance of its editing view, and which eyes an off-screen pass
// draws. The output implements it beside its ISceneOutput; the camera finds
// it with a dynamic_cast on the scene's output. Without it the output shows
// the camera view, has no editing distance and draws both eyes as one.
//
// Implemented by: the frame buffer (CFrameBuffer,
// src/output/framebuffer/FrameBufferCameraView.cpp), made at start-up with
// the document's frame buffers.

#include <cstdint>

namespace orvia {

class IOutputCameraView
{
public:
    virtual ~IOutputCameraView() = default;

    // The index of the output's current view angle; 0 is the camera view,
    // through which the scene's camera looks (its eye offset applies there).
    virtual int32_t GetViewAngleIndex() const { return 0; }
    // The kind of the output's current view angle; kCameraViewAngle (the
    // camera view) hides the camera's own editor symbol.
    static constexpr int32_t kCameraViewAngle = 4;
    virtual int32_t GetViewAngleKind() const { return kCameraViewAngle; }
    // The viewing distance of the output's editing view angle, by which a
    // perspective camera moves its eye back along the line of sight while
    // the output is not playing; false for an output without one.
    virtual bool GetEditingViewDistance(double* distance) const
    {
        (void)distance;
        return false;
    }
    // The eye word of the pass being drawn off-screen: kEyeMono both eyes
    // as one (a plain perspective), kEyeRight or kEyeLeft one eye of a
    // stereo pair.
    static constexpr uint32_t kEyeMono = 0x4;
    static constexpr uint32_t kEyeRight = 0x10;
    static constexpr uint32_t kEyeLeft = 0x20;
    virtual uint32_t GetEyeFlags() const { return kEyeMono; }
};

} // namespace orvia
