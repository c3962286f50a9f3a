#pragma once

// CHeadlessCanvasView: the canvas view of a program that has none (headless,
// or while the canvas view is not built): the canvas of the document's
// current frame buffer. Its play and its "Transfer scene to output" take the
// canvas message to that frame buffer's output (CFrameBuffer::TakeScene);
// drawing, focus, pending text and frame activation have nothing to act on
// (there is no window); it has no render
// context, so every canvas size is taken. User-interface thread only.

#include "mainframe/ports/CanvasView.h"

namespace orvia {

class CFrameBuffer;

class CHeadlessCanvasView : public ICanvasView
{
public:
    bool IsLive() const override { return m_live; }
    void SetLive(bool on) override { m_live = on; }
    void DrawNow() override {}
    void ClearPendingText() override {}
    bool StartPlay() override;
    // Without a view the movie object takes the file itself (no redraw).
    int32_t UpdateMovie(CPrimitive& movie, const QString& file) override;
    void TransferSceneToOutput() override;
    // Moves the current frame buffer to the frame, as the canvas view does.
    void SetCurrentFrame(int32_t frame) override;
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    void ActivateFrame() override {}
    bool IsFrameBufferPlaying() const override;
    void PostStopCommand() override {}
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t*, int32_t*) const override { return false; }
    // Without a window the command still goes to the plug-ins under its name.
    bool RouteCommandToPlugins(uint32_t command) override;

    int32_t GetCurrentFrame() const { return m_currentFrame; }

private:
    static CFrameBuffer* CurrentFrameBuffer();

    bool m_live = false;
    int32_t m_currentFrame = 0;
};

} // namespace orvia
