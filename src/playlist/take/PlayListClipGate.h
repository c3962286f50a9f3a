#pragma once

// CPlayListClipGate: the open playlist's hold on clip plays
// (IClipPlayGate): while its run reads a message to cue its clips, clips
// asked to play are left alone; while it cues the clip of its next line,
// they are only cued. The panel attaches its run state when it is made and
// detaches it when it goes; clip plays on any thread ask it.

#include "platform/threads/Guarded.h"
#include "playlist/take/PlayListRunState.h"
#include "scene/ports/ClipPlayGate.h"

#include <memory>

namespace orvia::playlist {

class CPlayListClipGate : public IClipPlayGate
{
public:
    void Attach(const std::shared_ptr<PlayListRunState>& state);
    void Detach(const PlayListRunState* state);

    ClipPlayAnswer AnswerPlay() const override;

private:
    Guarded<std::weak_ptr<PlayListRunState>> m_state;
};

} // namespace orvia::playlist
