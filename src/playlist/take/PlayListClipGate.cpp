#include "playlist/take/PlayListClipGate.h"

namespace orvia::playlist {

void CPlayListClipGate::Attach(const std::shared_ptr<PlayListRunState>& state)
{
    std::lock_guard lock(m_stateLock);
    m_state = state;
}

void CPlayListClipGate::Detach(const PlayListRunState* state)
{
    std::lock_guard lock(m_stateLock);
    const std::shared_ptr<PlayListRunState> attached = m_state.lock();
    if (!attached || attached.get() == state)
        m_state.reset();
}

ClipPlayAnswer CPlayListClipGate::AnswerPlay() const
{
    std::shared_ptr<PlayListRunState> state;
    {
        std::lock_guard lock(m_stateLock);
        state = m_state.lock();
    }
    if (!state)
        return ClipPlayAnswer::Play;
    if (state->cueRead.load())
        return ClipPlayAnswer::Skip;
    if (state->clipPlayMode.load() == PlayListRunState::kClipCueOnly)
        return ClipPlayAnswer::CueOnly;
    return ClipPlayAnswer::Play;
}

} // namespace orvia::playlist
