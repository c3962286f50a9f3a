#pragma once

// CPauseCheck: the pauses of a play, serviced frame by frame by the play
// loops of the back-ends (the polling form: one call per frame while the
// pause holds).
//
// A pause entry (one row of the pause table, ordered by frame):
//   kind 1 key press (every kind other than 2 to 5 waits the same way),
//   2 delay (argument: frames), 3 GPI (argument: 1-based GPI), 4 held (never
//   ends by itself), 5 GPI action (reads the pin and goes on).
// A delay of n frames shows "Paused for Delay" on the call that starts it,
// then "Paused for Delay. %d Frames Remain" whenever the count left is a
// multiple of 5, and ends on the n-th call after the first. A key or GPI
// pause shows "Paused for Keypress" / "Paused for GPI %d" and holds until it
// is released (Release, from any thread), the GPI fires or the play is
// cancelled; the call after the release ends it. Every end restores the
// default status text (the empty text).

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>

class QString;

namespace orvia {

struct PauseEntry
{
    int32_t kind = 1;
    int32_t argument = 0;
    int32_t frame = 0;
    bool softTypeOn = false;
};

class CPauseCheck
{
public:
    // What the check reports: the status text, the pause state for the
    // back-end, and whether the play is being cancelled.
    struct Hooks
    {
        std::function<void(const QString&)> showStatus;
        std::function<void(bool)> pauseStateChanged;
        std::function<bool()> cancelRequested;
    };

    explicit CPauseCheck(Hooks hooks);

    // The per-frame entry: a non-null entry becomes the current pause; the
    // current pause is then serviced. True when no pause holds.
    bool Poll(const PauseEntry* entry);
    // The blocking form: services the entry and, for a key or GPI pause,
    // waits (polling every 3 ms) until the GPI fires, the pause is released
    // or the play is cancelled. A delay counts one frame a call and answers
    // false while frames remain; a held pause answers false at once. The
    // current pause and the released state stay as they are.
    bool Wait(const PauseEntry& entry);
    bool IsActive() const { return m_active; }
    const PauseEntry* GetCurrent() const { return m_current; }
    int32_t GetCountdown() const { return m_countdown; }

    // Any thread: ends a held key or GPI pause at the next poll.
    void Release() { m_released.exchange(1); }
    void ClearRelease() { m_released.exchange(0); }
    bool IsReleased() const { return m_released.load() != 0; }

    // The pause table kept in frame order: an entry goes behind the entries
    // of the same frame.
    static void InsertOrdered(std::list<PauseEntry>& table, const PauseEntry& entry);

private:
    bool Service(const PauseEntry& entry);
    bool Arm(const PauseEntry& entry);
    void End();
    // The end of a pause of the blocking form.
    bool EndWait();

    Hooks m_hooks;
    const PauseEntry* m_current = nullptr;
    bool m_active = false;
    int32_t m_countdown = 0;
    std::atomic<int32_t> m_released{0};
};

} // namespace orvia
