#pragma once

// COutputControlDefaults: the main frame's answers about outputs while the
// frame-buffer manager does not install its own (ports/OutputControl.h).
// A buffer's kind is its back-end's (CFrameBuffer::GetOutputKind); every
// buffer with an output scene manager is an overlay output and can take its
// canvas message there (or to its paired preview output); a play takes the
// canvas message to the output, or plays the output's current item again; a
// stop asks the running play to end. Roles, the last number, making a
// buffer current and swaps go to the outputs' channel control
// (FrameBufferChannelControl.h) while one is installed; without it no
// buffer is a preview, a buffer becomes current only when it already is,
// and swaps are refused.
//
// A play out is the play without a playlist line. The places of the
// manager's per-output views ("FBView%d") and of the output windows (the
// virtual and GPU outputs' windows) are stored; showing them all ("DISPLAY
// ALL FB") goes to the document's manager, which makes or destroys the
// outputs' views. The preview clones open and close on every buffer of the
// document.

#include "mainframe/ports/OutputControl.h"

namespace orvia {

class COutputControlDefaults : public IOutputControl
{
public:
    int32_t GetOutputKind(CFrameBuffer& buffer) override;
    bool HasOverlay(CFrameBuffer& buffer) override;
    bool CanTransferToOutput(CFrameBuffer& buffer) override;
    bool IsBoardPlaying(CFrameBuffer&) override { return false; }
    bool PlayWithEffects(CFrameBuffer& buffer, const void* playlistLine) override;
    bool StopScenes(CFrameBuffer& buffer) override;
    bool StopCurrentItem(CFrameBuffer& buffer) override { return StopScenes(buffer); }
    void ShowFrame(CFrameBuffer&) override {}
    int32_t GetRole(int32_t number) override;
    int32_t GetLastNumber() override;
    bool ActivateFrameBuffer(int32_t number) override;
    bool SwitchToFrameBuffer(int32_t number) override { return ActivateFrameBuffer(number); }
    bool SwapFrameBuffers(int32_t first, int32_t second) override;
    bool PlayOut(CFrameBuffer& buffer) override { return PlayWithEffects(buffer, nullptr); }
    void SaveFrameBufferViews() override;
    // The document's frame-buffer manager shows (or hides) the outputs'
    // own views; without one the choice is only kept.
    void SetDisplayAllFrameBuffers(bool all) override;
    bool GetDisplayAllFrameBuffers() const override;
    void SetClonePreview(bool on) override;

private:
    bool m_displayAll = false;
};

} // namespace orvia
