#pragma once

// CPlayListOutputs: the executor's host in the program: takes go to the
// open canvas document's frame buffers (0: the current one), the scene a
// take shows is watched through its liveness token and the take itself
// goes through the buffer's playlist take; the cue-clip pass finds the clip
// of the canvas's current node; message boxes go to the prompt service.

#include "playlist/executor/PlayListExecutorHost.h"

namespace orvia::playlist {

class CPlayListOutputs : public IPlayListExecutorHost
{
public:
    bool FindTake(int32_t number, std::optional<PlayListTakeScene>* scene) override;
    bool TakeLine(int32_t number, bool synchronous, PlaylistLineRequest& line) override;
    PlayListClip CurrentClip() override;
    bool CueClipOnCurrentBuffer() override;
    void EraseCurrentOutput() override;
    bool HasSqueezeback() override;
    void ShowMessage(const QString& text) override;
};

} // namespace orvia::playlist
