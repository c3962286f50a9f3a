#pragma once

// COverlayLayerProxy: the touch overlay layer of one frame buffer for a
// script: the calibration rectangle that maps touch-screen coordinates onto
// the output, and whether the layer draws where the screen was touched.
// The proxy holds the frame buffer (through its liveness token), never the
// layer, which the buffer may replace: every member asks the buffer for its
// layer of the moment, and does nothing once the buffer or layer is gone.

#include "platform/dispatch/DispatchObject.h"

#include <memory>

namespace orvia {
class CFrameBuffer;
class LivenessToken;
} // namespace orvia

namespace orvia::automation {

class COverlayLayerProxy : public CDispatchObject
{
public:
    COverlayLayerProxy(CFrameBuffer* buffer, std::shared_ptr<LivenessToken> alive);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "COverlayLayerProxy"; }

    // The rectangle's edges in any order and range.
    void AssignCalibratorRect(float left, float top, float right, float bottom);
    // A new rectangle proxy: the calibrator's bounding box, (0, 0, 0, 0)
    // without a layer or calibrator.
    CDispatchObject* GetCalibratorRect();
    // From a float rectangle proxy; any other object or none sets
    // (0, 0, 0, 0).
    void SetCalibratorRect(CDispatchObject* rectangle);
    bool GetDrawTouchLoc();
    void SetDrawTouchLoc(bool draw);

private:
    // The buffer while its token says it lives, else null.
    CFrameBuffer* Buffer() const;
    // Sets the layer's calibrator, when it has one, to left, right, top, bottom.
    void SetRect(const float rect[4]);

    CFrameBuffer* m_buffer;                 // never owned; read only while m_alive says so
    std::shared_ptr<LivenessToken> m_alive; // the buffer's token
};

} // namespace orvia::automation
