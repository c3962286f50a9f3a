#include "playlist/take/PlayListClipGate.h"

namespace orvia::playlist {

void CPlayListClipGate::Attach(const std::shared_ptr<PlayListRunState>& state)
{
    m_state.Set(state);
}

void CPlayListClipGate::Detach(const PlayListRunState* state)
{
    m_state.With([state](std::weak_ptr<PlayListRunState>& held) {
        const std::shared_ptr<PlayListRunState> attached = held.lock();
        if (!attached || attached.get() == state)
            held.reset();
    });
}

ClipPlayAnswer CPlayListClipGate::AnswerPlay() const
{
    const std::shared_ptr<PlayListRunState> state = m_state.Get().lock();
    if (!state)
        return ClipPlayAnswer::Play;
    if (state->cueRead.load())
        return ClipPlayAnswer::Skip;
    if (state->clipPlayMode.load() == PlayListRunState::kClipCueOnly)
        return ClipPlayAnswer::CueOnly;
    return ClipPlayAnswer::Play;
}

} // namespace orvia::playlist
