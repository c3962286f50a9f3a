#pragma once

// A canvas view whose render context holds at most a square viewport of the
// side it is made with. Everything else it is asked does nothing.

#include "mainframe/ports/CanvasView.h"

#include <cstdint>

namespace orvia::test {

class SmallContextCanvasView : public ICanvasView
{
public:
    explicit SmallContextCanvasView(int32_t side) : m_side(side) {}
    bool IsLive() const override { return false; }
    void SetLive(bool) override {}
    void DrawNow() override {}
    void ClearPendingText() override {}
    bool StartPlay() override { return false; }
    void TransferSceneToOutput() override {}
    void SetCurrentFrame(int32_t) override {}
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    void ActivateFrame() override {}
    bool IsFrameBufferPlaying() const override { return false; }
    void PostStopCommand() override {}
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t* width, int32_t* height) const override
    {
        *width = m_side;
        *height = m_side;
        return true;
    }

private:
    int32_t m_side;
};

} // namespace orvia::test
