#include "playlist/grid/PlayListFlasher.h"

#include <QTimer>

#include <chrono>

namespace orvia::playlist {

namespace {

constexpr int kPairShift = 16;
constexpr uint32_t kPairMask = 0xFFFF;

} // namespace

CPlayListFlasher::CPlayListFlasher(std::function<void()> repaint, std::function<bool(int32_t line)> lineExists)
    : m_repaint(std::move(repaint)), m_lineExists(std::move(lineExists))
{
}

CPlayListFlasher::~CPlayListFlasher() = default;

int64_t CPlayListFlasher::Now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t CPlayListFlasher::PairKey(int32_t onMs, int32_t offMs)
{
    return (static_cast<uint32_t>(onMs) << kPairShift) | (static_cast<uint32_t>(offMs) & kPairMask);
}

void CPlayListFlasher::AcquirePair(int32_t onMs, int32_t offMs)
{
    const uint32_t key = PairKey(onMs, offMs);
    if (auto pair = m_pairs.find(key); pair != m_pairs.end()) {
        ++m_timers[pair->second].users;
        return;
    }
    // The smallest id from 1 that no other pair uses.
    int32_t id = 1;
    while (m_timers.count(id) != 0)
        ++id;
    m_pairs[key] = id;
    BlinkTimer& blink = m_timers[id];
    blink.pairKey = key;
    blink.users = 1;
    blink.phase = false;
    blink.timer = std::make_unique<QTimer>();
    blink.timer->setSingleShot(true);
    QObject::connect(blink.timer.get(), &QTimer::timeout, &m_timerContext, [this, id] { Tick(id); });
    blink.timer->start(offMs);
}

void CPlayListFlasher::ReleasePair(int32_t onMs, int32_t offMs)
{
    const auto pair = m_pairs.find(PairKey(onMs, offMs));
    if (pair == m_pairs.end())
        return;
    const int32_t id = pair->second;
    BlinkTimer& blink = m_timers[id];
    if (--blink.users > 0)
        return;
    m_pairs.erase(pair);
    m_timers.erase(id);
}

void CPlayListFlasher::RemoveRecord(int32_t line)
{
    const auto record = m_records.find(line);
    if (record == m_records.end())
        return;
    if (record->second.offMs > 0)
        ReleasePair(record->second.onMs, record->second.offMs);
    m_records.erase(record);
}

void CPlayListFlasher::Flash(int32_t line, int32_t onMs, int32_t offMs, uint32_t colour, int32_t durationMs)
{
    std::lock_guard lock(m_flashLock);
    if (!m_lineExists || !m_lineExists(line))
        return;
    RemoveRecord(line);
    if (onMs <= 0)
        return;
    FlashRecord record;
    record.onMs = onMs;
    record.offMs = offMs;
    record.colour = colour;
    record.deadline = durationMs >= 1 ? Now() + durationMs : 0;
    m_records[line] = record;
    if (offMs > 0)
        AcquirePair(onMs, offMs);
}

void CPlayListFlasher::StopAll()
{
    std::lock_guard lock(m_flashLock);
    while (!m_records.empty())
        RemoveRecord(m_records.begin()->first);
    m_lastExpiry = Now();
}

void CPlayListFlasher::Tick(int32_t timerId)
{
    {
        std::lock_guard lock(m_flashLock);
        const auto found = m_timers.find(timerId);
        if (found == m_timers.end())
            return;
        BlinkTimer& blink = found->second;
        blink.phase = !blink.phase;
        const auto onMs = static_cast<int32_t>(blink.pairKey >> kPairShift);
        const auto offMs = static_cast<int32_t>(blink.pairKey & kPairMask);
        const int32_t interval = blink.phase ? onMs : offMs;
        if (interval > 0)
            blink.timer->start(interval);
        const int64_t now = Now();
        if (now - m_lastExpiry > kExpiryPeriodMs)
            ExpireRecords(now);
    }
    if (m_repaint)
        m_repaint();
}

void CPlayListFlasher::ExpireRecords(int64_t now)
{
    if (m_expiryRunning)
        return;
    m_expiryRunning = true;
    for (auto record = m_records.begin(); record != m_records.end();) {
        const int32_t line = record->first;
        const int64_t deadline = record->second.deadline;
        ++record;
        if (deadline >= 1 && deadline <= now && m_lineExists && m_lineExists(line))
            RemoveRecord(line);
    }
    m_lastExpiry = now;
    m_expiryRunning = false;
}

bool CPlayListFlasher::IsFlashOn(int32_t line) const
{
    std::lock_guard lock(m_flashLock);
    const auto record = m_records.find(line);
    if (record == m_records.end() || record->second.offMs <= 0)
        return false;
    const auto pair = m_pairs.find(PairKey(record->second.onMs, record->second.offMs));
    return pair != m_pairs.end() && m_timers.at(pair->second).phase;
}

uint32_t CPlayListFlasher::FlashColour(int32_t line) const
{
    std::lock_guard lock(m_flashLock);
    const auto record = m_records.find(line);
    return record == m_records.end() ? kNoFlashColour : record->second.colour;
}

} // namespace orvia::playlist
