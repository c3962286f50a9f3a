#include "output/playout/BoardPlaySchedule.h"

#include <algorithm>

namespace orvia {

CBoardPlaySchedule::CBoardPlaySchedule(const std::list<PauseEntry>& pauses, const std::vector<LoopEntry>& loops,
                                       int32_t cue, int32_t last, Rules rules)
    : m_pauses(pauses), m_loops(loops), m_frame(cue - 1), m_last(std::max(last, cue)), m_rules(rules)
{
    SeekPause(cue);
    // Loops that end before the cue are behind the play.
    while (m_loop < m_loops.size() && m_loops[m_loop].lastFrame < cue)
        ++m_loop;
}

void CBoardPlaySchedule::SeekPause(int32_t frame)
{
    m_nextPause = std::find_if(m_pauses.begin(), m_pauses.end(),
                               [frame](const PauseEntry& entry) { return entry.frame >= frame; });
}

int32_t CBoardPlaySchedule::PassesAfterFirst(const LoopEntry& loop) const
{
    if (m_rules.counting == LoopCounting::Repeats)
        return loop.iterations <= 0 ? -1 : loop.iterations;
    return loop.iterations < 0 ? -1 : std::max(loop.iterations, 1) - 1;
}

bool CBoardPlaySchedule::Next(bool loopReleased, Step* step, bool* releaseUsed)
{
    *releaseUsed = false;
    if (m_countdown > 0) {
        --m_countdown;
        ++m_repeatCount;
        *step = Step{m_frame, true, nullptr, false};
        return true;
    }
    int32_t frame = m_frame + 1;
    bool loopedBack = false;
    if (m_loop < m_loops.size() && frame == m_loops[m_loop].lastFrame + 1) {
        const LoopEntry& loop = m_loops[m_loop];
        if (m_loopPasses == kNotCounted)
            m_loopPasses = PassesAfterFirst(loop);
        const bool again = !loopReleased && m_loopPasses != 0;
        if (again) {
            if (m_loopPasses > 0)
                --m_loopPasses;
            frame = loop.firstFrame;
            loopedBack = true;
            SeekPause(frame);
        } else {
            *releaseUsed = loopReleased;
            ++m_loop;
            m_loopPasses = kNotCounted;
        }
    }
    if (frame > m_last)
        return false;
    m_frame = frame;
    *step = Step{frame, false, nullptr, loopedBack};
    if (m_nextPause != m_pauses.end() && m_nextPause->frame == frame) {
        step->pause = &*m_nextPause;
        ++m_nextPause;
        // Several entries at one frame are one pause.
        while (m_nextPause != m_pauses.end() && m_nextPause->frame == frame)
            ++m_nextPause;
        m_countdown = std::max(m_rules.heldRepeats, 0);
        ++m_pauseCount;
    }
    return true;
}

CBoardPlaySchedule::Step CBoardPlaySchedule::Hold() const
{
    return Step{m_frame, false, nullptr, false};
}

} // namespace orvia
