#pragma once

// CPlayListOutputs: the executor's host in the program: takes go to the
// open canvas document's frame buffers (0: the current one), the scene a
// take shows is watched through its liveness token, message boxes go to
// the prompt service. The canvas keeps no clip objects a playlist can cue,
// so the cue-clip pass finds none.

#include "playlist/executor/PlayListExecutorHost.h"

namespace orvia::playlist {

class CPlayListOutputs : public IPlayListExecutorHost
{
public:
    bool FindTake(int32_t number, std::optional<PlayListTakeScene>* scene) override;
    PlayListClip CurrentClip() override;
    bool CueClipOnCurrentBuffer() override;
    void EraseCurrentOutput() override;
    bool HasSqueezeback() override;
    void ShowMessage(const QString& text) override;
};

} // namespace orvia::playlist
