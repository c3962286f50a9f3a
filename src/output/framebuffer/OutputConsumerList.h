#pragma once

// COutputConsumerList: the consumers one output hands its frames to. The
// back-end's own consumers (its window, its pacing) are set once before any
// run and are called without a lock; consumers attached later (the movie and
// still writers, a test's recorder) come and go under the attach lock, which
// each frame holds while it hands the frame to them, so that a consumer
// removed is never called again and may be deleted.
//
// One frame: each consumer in turn begins it, paces it and takes it, the
// back-end's own first (a consumer that keeps the rate holds the frame
// before anyone shows it). One thread hands the frames on (the play thread
// or the back-end's display thread); adding and removing may come from any.
// A frame allocates nothing: the lists keep their storage.

#include "output/OutputConsumer.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvia {

class COutputConsumerList
{
public:
    static constexpr size_t kMaxOwnConsumers = 2;

    COutputConsumerList();

    // The back-end's own consumer, before any run; false when there is no
    // room left or `consumer` is null.
    bool SetOwn(IOutputConsumer* consumer);
    // Attached consumers (not owned); false for null or one already there,
    // and for one that was not there.
    bool Add(IOutputConsumer* consumer);
    bool Remove(IOutputConsumer* consumer);
    // Lets every attached consumer go (their owner's output is going).
    void DetachAll();

    // A run begins: the next frame is its first.
    void Restart() { m_index.store(0); }
    // Hands one frame to every consumer.
    void Consume(const OutputFrame& frame);
    // The run ended: every consumer hears it, and the next frame is a new
    // run's first.
    void Stop();

private:
    static void ConsumeOne(IOutputConsumer& consumer, const OutputFrame& frame, int64_t index);

    std::array<IOutputConsumer*, kMaxOwnConsumers> m_own{};
    size_t m_ownCount = 0;
    mutable std::mutex m_attachLock; // guards m_attached, and is held while a frame is handed to them
    std::vector<IOutputConsumer*> m_attached;
    std::atomic<int64_t> m_index{0}; // frames handed on this run
};

} // namespace orvia
