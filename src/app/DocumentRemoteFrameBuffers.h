#pragma once

// DocumentRemoteFrameBuffers: the canvas document's frame buffers as the
// remote commands ask about them, through the document's frame-buffer
// manager (the current document, Service<CTimelineDoc>()). Which frame buffer
// is current, how many exist and whether one exists come from the manager.
// A frame buffer is busy while it plays (its output running a message, a
// software or canvas play running or pending, its play thread still in a
// play) or preloads a play:
// a read, a read-and-play and the take of V 6 wait for that to end, as they
// wait for the buffer's play-done event. It is loading while it preloads.
// A buffer with an output scene manager of its own (an overlay output) reads
// into its canvas while its output plays: reads do not wait there.
// Roles and pauses are not reported by the frame buffers yet, so no frame
// buffer counts as a preview and a pause release is logged as pending.

#include "remote/ports/RemoteFrameBuffers.h"

namespace orvia {

class CFrameBuffer;

class DocumentRemoteFrameBuffers : public IRemoteFrameBuffers
{
public:
    int32_t CurrentNumber() override;
    int32_t Count() override;
    bool Exists(int32_t number) override;
    bool IsPreview(int32_t) override { return false; }
    bool IsBusy(int32_t number) override;
    bool IsLoading(int32_t number) override;
    bool HasOverlay(int32_t number) override;
    void ReleasePause(int32_t number) override;
    int32_t ShownScene(int32_t) override { return -1; }
    double FrameRate(int32_t number) override;

    // Frame buffer `number` of the current document; null when none.
    static CFrameBuffer* FindFrameBuffer(int32_t number);
};

} // namespace orvia
