#include "SimLeitchJit.h"

#include "output/effectsboard/LtvDdrAbi.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kJitOk = 0;
constexpr int32_t kJitFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kJitPointer = static_cast<int32_t>(0x80004003u);
constexpr long long kJitDefaultFrameUs = 33367;
constexpr int32_t kJitGraphicsStream = 3;
constexpr int32_t kJitDve = 5;

struct JitQueued
{
    int32_t device = 0;
    int32_t frame = 0;
};

struct JitKnobs
{
    long long frameUs = kJitDefaultFrameUs;
    bool hang = false;
    bool failPut = false;
    long long streamErrorAt = -1;
    long long objectErrorAt = -1;
};

class JitSim
{
public:
    ~JitSim()
    {
        {
            std::lock_guard hold(lock);
            leaving = true;
        }
        changed.notify_all();
        if (poster.joinable())
            poster.join();
    }

    std::mutex lock; // guards everything below
    std::condition_variable changed;
    JitKnobs knobs;
    LtvJitPostCallback post = nullptr;
    LtvJitNotifierCallback notifier = nullptr;
    std::deque<JitQueued> queue;
    std::vector<int32_t> posted;
    int32_t parts = 0;
    int32_t immediates = 0;
    bool leaving = false;
    std::thread poster;

    void StartPoster()
    {
        if (!poster.joinable())
            poster = std::thread([this] { Post(); });
    }

private:
    // Puts the queued frames on air, one per frame period.
    void Post()
    {
        std::unique_lock hold(lock);
        auto due = std::chrono::steady_clock::now();
        for (;;) {
            changed.wait(hold, [this] { return leaving || (!queue.empty() && !knobs.hang); });
            if (leaving)
                return;
            const auto now = std::chrono::steady_clock::now();
            if (due < now)
                due = now;
            due += std::chrono::microseconds(knobs.frameUs);
            if (changed.wait_until(hold, due, [this] { return leaving; }))
                return;
            if (queue.empty() || knobs.hang)
                continue;
            const JitQueued next = queue.front();
            queue.pop_front();
            posted.push_back(next.frame);
            const LtvJitPostCallback callback = post;
            const LtvJitNotifierCallback lost = notifier;
            const JitKnobs postedKnobs = knobs;
            hold.unlock();
            if (lost && next.frame == postedKnobs.streamErrorAt)
                lost(next.device, kJitGraphicsStream, 0, next.frame);
            if (lost && next.frame == postedKnobs.objectErrorAt)
                lost(next.device, kJitDve, 0, next.frame);
            if (callback)
                callback(next.device, 0, next.frame);
            hold.lock();
        }
    }
};

JitSim& Jit()
{
    static JitSim sim;
    return sim;
}

} // namespace

LTVJITSIM_EXPORT void ltvJitSimSet(const char* key, long long value)
{
    if (!key)
        return;
    JitSim& sim = Jit();
    {
        std::lock_guard hold(sim.lock);
        const std::string name = key;
        if (name == "frame_us")
            sim.knobs.frameUs = value > 0 ? value : kJitDefaultFrameUs;
        else if (name == "hang")
            sim.knobs.hang = value != 0;
        else if (name == "fail_put")
            sim.knobs.failPut = value != 0;
        else if (name == "stream_error_at")
            sim.knobs.streamErrorAt = value;
        else if (name == "object_error_at")
            sim.knobs.objectErrorAt = value;
    }
    sim.changed.notify_all();
}

LTVJITSIM_EXPORT void ltvJitSimReset(void)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    sim.knobs = JitKnobs();
    sim.queue.clear();
    sim.posted.clear();
    sim.parts = 0;
    sim.immediates = 0;
}

LTVJITSIM_EXPORT int32_t ltvJitSimPostedCount(void)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    return static_cast<int32_t>(sim.posted.size());
}

LTVJITSIM_EXPORT int32_t ltvJitSimPostedFrame(int32_t index)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    if (index < 0 || index >= static_cast<int32_t>(sim.posted.size()))
        return -1;
    return sim.posted[static_cast<size_t>(index)];
}

LTVJITSIM_EXPORT int32_t ltvJitSimParts(void)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    return sim.parts;
}

LTVJITSIM_EXPORT int32_t ltvJitSimImmediates(void)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    return sim.immediates;
}

namespace {

// A request the library can read: its record as large as ours, with pixels
// and lines.
bool JitRequestUsable(const LtvJitRequest* request)
{
    return request && request->size >= sizeof(LtvJitRequest) && request->data && request->lines > 0;
}

} // namespace

LTVJITSIM_EXPORT int32_t LeitchJITGraphicsPutBuffer(const LtvJitRequest* request)
{
    if (!JitRequestUsable(request))
        return kJitPointer;
    JitSim& sim = Jit();
    {
        std::lock_guard hold(sim.lock);
        if (sim.knobs.failPut)
            return kJitFail;
        ++sim.parts;
        if (!request->lastPart)
            return kJitOk;
        sim.queue.push_back(JitQueued{request->device, request->frame});
        sim.StartPoster();
    }
    sim.changed.notify_all();
    return kJitOk;
}

LTVJITSIM_EXPORT int32_t LeitchJITGraphicsPutBufferImmediate(const LtvJitRequest* request)
{
    if (!JitRequestUsable(request))
        return kJitPointer;
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    if (sim.knobs.failPut)
        return kJitFail;
    ++sim.immediates;
    return kJitOk;
}

LTVJITSIM_EXPORT int32_t LeitchJITGraphicsSetPostCallback(LtvJitPostCallback callback)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    sim.post = callback;
    return kJitOk;
}

LTVJITSIM_EXPORT int32_t LeitchJITSafeSpinSetNotifierCallback(LtvJitNotifierCallback callback)
{
    JitSim& sim = Jit();
    std::lock_guard hold(sim.lock);
    sim.notifier = callback;
    return kJitOk;
}
