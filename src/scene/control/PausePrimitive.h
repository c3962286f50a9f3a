#pragma once

// CPausePrimitive: the pause control object of a message (type 13, "Pause
// Object"). It draws nothing (render category 32); its pauses are keys of
// its node's active transformation: where "PauseEnabled" (21) is non-zero,
// "PauseType" (22) says what ends the pause (1 a key press, 2 a delay of
// "PauseTimeout" (23) frames, 3 the GPI input numbered by "PauseTimeout")
// and the playout thread that plays the frame waits for it (PauseWait).
// The status texts go to the output that renders the node's scene on the
// calling thread ("Paused for Keypress", "Paused for Delay", "Paused for
// GPI", "Triggering GPI"), and are cleared when the pause ends.
//
// Every wait also ends when the playout stops or the program shuts down
// (PauseWait::Cancel, PauseWait::Shutdown); the destructor ends a wait
// that is in progress on another thread before the primitive goes.
//
// OnFrame and DoPause block the calling thread: they belong on a playout
// thread, never on the user-interface thread, which delivers the keys.

#include "scene/primitive/Primitive.h"

#include <atomic>
#include <cstdint>

class CPausePrimitive : public CPrimitive
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    // Pause types.
    static constexpr int32_t kKeyPress = 1;
    static constexpr int32_t kDelay = 2;
    static constexpr int32_t kGpi = 3;

    CPausePrimitive();
    ~CPausePrimitive() override;

    static void RegisterType();

    // Runs DoPause for the primitive's node at *frame.
    virtual void OnFrame(void* ignored, int32_t* frame);
    void DoPause(CNode* node, int32_t frame);

    // The delay of a pause of `frames` frames at `rate` frames per second,
    // in milliseconds: frames (as a float) / rate x 1000, truncated; 0 for
    // a rate that is not above 0.
    static int64_t DelayMilliseconds(int32_t frames, float rate);

    bool IsAttributeAvailable(int32_t id, const QString* name) const override;
    void Serialize(CArchive& ar) override;

private:
    void ShowStatus(CNode* node, const QString& text) const;
    void WaitForKeyPress();
    void WaitForDelay(int32_t frames);
    void PauseForGpi(CNode* node, int32_t gpiNumber);

    // Pauses of this primitive in progress (the destructor waits for them
    // to end after cancelling them).
    std::atomic<int32_t> m_waiting{0};
    // The ticket of the wait in progress (PauseWait).
    std::atomic<uint64_t> m_ticket{0};
};
