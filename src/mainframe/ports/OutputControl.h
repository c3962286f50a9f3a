#pragma once

// IOutputControl: what the main frame asks of the frame-buffer manager and
// the play-out of a frame buffer beyond the buffer itself: the buffer's
// output kind, its play with cut effects, its stops, whether it has an
// overlay (an output scene manager apart from its canvas), its role, and the
// manager's selection and swap of buffers. The frame-buffer manager
// implements it and installs it as a service.
//
// Without the service the main frame uses COutputControlDefaults: the kind
// is the buffer's back-end's, every buffer with an output scene manager is
// an overlay output that plays by taking its canvas message to its output;
// no buffer is a preview; a buffer becomes current only when it is already
// current. The operations with bodies here answer as a manager without
// output views would.

#include <cstdint>

namespace orvia {

class CFrameBuffer;

class IOutputControl
{
public:
    // Output kinds that play on their own (the read's busy checks and the play use them).
    static bool IsPlayingKind(int32_t kind) { return kind >= 8 && kind <= 256 && (kind & (kind - 1)) == 0; }
    static constexpr int32_t kRolePreview = 2;

    virtual ~IOutputControl() = default;

    virtual int32_t GetOutputKind(CFrameBuffer& buffer) = 0;
    virtual bool HasOverlay(CFrameBuffer& buffer) = 0;
    // Whether the buffer can take its canvas message to an output (the
    // output commands "Render scene to output" and "Edit scene on output"
    // need it).
    virtual bool CanTransferToOutput(CFrameBuffer& buffer) = 0;
    virtual bool IsBoardPlaying(CFrameBuffer& buffer) = 0;
    // Plays the buffer's current item (with a playlist line: that line's cut
    // effects in and out, playing out the current scene); true when it started.
    virtual bool PlayWithEffects(CFrameBuffer& buffer, const void* playlistLine) = 0;
    // True when something was stopped.
    virtual bool StopScenes(CFrameBuffer& buffer) = 0;
    virtual bool StopCurrentItem(CFrameBuffer& buffer) = 0;
    // Shows the buffer's current frame on its output.
    virtual void ShowFrame(CFrameBuffer& buffer) = 0;
    // The configured role of a buffer (2 PREVIEW).
    virtual int32_t GetRole(int32_t number) = 0;
    // The highest buffer number of the manager.
    virtual int32_t GetLastNumber() = 0;
    // Makes the buffer current; true when it is current afterwards.
    virtual bool ActivateFrameBuffer(int32_t number) = 0;
    // Switches to the buffer with its view update; the switch's result.
    virtual bool SwitchToFrameBuffer(int32_t number) = 0;
    virtual bool SwapFrameBuffers(int32_t first, int32_t second) = 0;

    // Plays the buffer's current scene out (read-next asks for it before it
    // waits for the scene on air to end); true when a play started.
    virtual bool PlayOut(CFrameBuffer& buffer)
    {
        (void)buffer;
        return false;
    }
    // Stores the placements of the frame buffers' output views and output
    // windows (the preference pages may move them).
    virtual void SaveFrameBufferViews() {}
    // Shows the output views of every frame buffer (true) or only the
    // current one's ("DISPLAY ALL FB"); the manager keeps the choice.
    virtual void SetDisplayAllFrameBuffers(bool all) { (void)all; }
    virtual bool GetDisplayAllFrameBuffers() const { return false; }
    // Every frame buffer opens its preview clone window (true) or closes it
    // ("CLONE PREVIEW").
    virtual void SetClonePreview(bool on) { (void)on; }
};

} // namespace orvia
