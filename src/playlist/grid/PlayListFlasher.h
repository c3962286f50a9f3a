#pragma once

// CPlayListFlasher: the lines of a playlist grid that automation asked to
// flash. A line flashes its Line cell in a colour: shown for the on time,
// hidden for the off time, until its duration has passed (0: until
// stopped). Lines with the same on and off times share one blink timer,
// which stops when its last line stops; a line with off time 0 takes no
// timer and never shows its colour.
//
// Automation calls and the timers reach the tables from the user-interface
// thread; they are kept under one re-entrant lock all the same, since a
// release nests inside a flash request.

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QTimer;

namespace orvia::playlist {

class CPlayListFlasher
{
public:
    static constexpr uint32_t kNoFlashColour = 0xFFFFFF;
    static constexpr int64_t kExpiryPeriodMs = 1000;

    // `repaint` redraws the grid at each blink; `lineExists` says whether a
    // line is inside the grid.
    CPlayListFlasher(std::function<void()> repaint, std::function<bool(int32_t line)> lineExists);
    ~CPlayListFlasher();
    CPlayListFlasher(const CPlayListFlasher&) = delete;
    CPlayListFlasher& operator=(const CPlayListFlasher&) = delete;

    // A monotonic millisecond clock (tests give their own).
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    // Flash `line`; an on time of 0 or less only stops it.
    void Flash(int32_t line, int32_t onMs, int32_t offMs, uint32_t colour, int32_t durationMs);
    void StopAll();
    bool IsFlashOn(int32_t line) const;
    uint32_t FlashColour(int32_t line) const;

    // The blink timers running now.
    std::size_t TimerCount() const { return m_timers.size(); }
    // One blink of the timer `id` (what the timer runs).
    void Tick(int32_t timerId);

private:
    struct FlashRecord
    {
        int32_t onMs = 0;
        int32_t offMs = 0;
        uint32_t colour = kNoFlashColour;
        int64_t deadline = 0; // 0: none
    };
    struct BlinkTimer
    {
        uint32_t pairKey = 0;
        int32_t users = 0;
        bool phase = false;
        std::unique_ptr<QTimer> timer;
    };

    static uint32_t PairKey(int32_t onMs, int32_t offMs);
    void AcquirePair(int32_t onMs, int32_t offMs);
    void ReleasePair(int32_t onMs, int32_t offMs);
    void RemoveRecord(int32_t line);
    void ExpireRecords(int64_t now);
    int64_t Now() const;

    std::function<void()> m_repaint;
    std::function<bool(int32_t)> m_lineExists;
    std::function<int64_t()> m_clock;
    // Guards the records and timers below.
    mutable std::recursive_mutex m_flashLock;
    std::map<int32_t, FlashRecord> m_records;  // by line
    std::map<uint32_t, int32_t> m_pairs;       // pair key -> timer id
    std::map<int32_t, BlinkTimer> m_timers;    // by timer id
    int64_t m_lastExpiry = 0;
    bool m_expiryRunning = false;
    QObject m_timerContext;
};

} // namespace orvia::playlist
