#pragma once

// CBrowserThumbnailWorker: the thread a browser list fetches its pictures
// on, one run at a time, below normal priority. Every stop adds 1 to the
// generation, so that pictures of a run that was stopped, still queued for
// the list, are known stale and dropped (IsCurrent). A stop asks the run to
// end through its stop event and waits for it at most 15000 ms in steps of
// 1000 ms (raised to the highest priority meanwhile); a run that does not
// end in time is left to end by itself: its job is its own, never rewritten,
// and its late pictures fail the generation test.
//
// Start and Stop from the user-interface thread only.

#include "platform/threads/ThreadEvent.h"
#include "platform/threads/WorkerThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvia::assetbrowser {

class CBrowserThumbnailWorker
{
public:
    static constexpr uint32_t kStopTimeLimitMs = 15000;
    // The run's work: given the run's stop event and generation.
    using Run = std::function<void(const ThreadEvent& stop, uint32_t generation)>;

    explicit CBrowserThumbnailWorker(std::string name);
    ~CBrowserThumbnailWorker();
    CBrowserThumbnailWorker(const CBrowserThumbnailWorker&) = delete;
    CBrowserThumbnailWorker& operator=(const CBrowserThumbnailWorker&) = delete;

    // Starts `run` with the current generation; false when the thread
    // cannot be had.
    bool Start(Run run);
    // Adds 1 to the generation and stops a run that has not ended; false
    // when it did not end in time.
    bool Stop();
    // True while a run has not ended.
    bool Running() const;
    uint32_t Generation() const { return m_generation; }

    // What a picture's message carries beside the picture: the cell index
    // in the high 16 bits, the generation's low 16 bits in the low ones.
    static uint32_t Pack(int32_t cellIndex, uint32_t generation);
    static int32_t CellOf(uint32_t packed) { return static_cast<int32_t>(packed >> 16); }
    // True when the message's generation is the worker's current one.
    bool IsCurrent(uint32_t packed) const { return (packed & 0xFFFFu) == (m_generation & 0xFFFFu); }

private:
    WorkerThread m_thread;
    uint32_t m_generation = 0;
    std::shared_ptr<ThreadEvent> m_stop;  // the last run's
    std::shared_ptr<ThreadEvent> m_ended; // set when the last run returned
};

} // namespace orvia::assetbrowser
