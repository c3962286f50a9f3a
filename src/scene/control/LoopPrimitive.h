#pragma once

// CLoopPrimitive: the loop control object of a message (type 12, "Loop
// Object"). It draws nothing (render category 32); its loops are keys of
// its node's active transformation: "LoopEnabled" (15) starts a loop at
// each of its keys, "LoopFrames" (19) gives its length and
// "LoopIterations" (20) its repeats (HUGE_VAL endless).
//
// The playout lists the loops of a message with GetLoopAt and plays them
// with OnFrame, frame by frame, on its own thread: at a loop's end frame
// the frame jumps back to its start while repeats remain, announcing
// "Starting %d of %d iterations..." on the main window's status line. A
// loop with N iterations plays its frames N + 1 times. An endless loop
// ends when the operator breaks it with Shift+Escape (LoopBreakHook).
//
// Threads: GetLoopAt reads the node's keys; OnFrame and ResetLoop change
// the loop state and run on the one playout thread that plays the message.

#include "scene/control/LoopSpan.h"
#include "scene/primitive/Primitive.h"

#include <cstdint>
#include <memory>

class CLoopPrimitive : public CPrimitive
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    // OnFrame mode: jump back at the end frame without counting.
    static constexpr int32_t kModeJumpOnly = 2;

    CLoopPrimitive();
    ~CLoopPrimitive() override;

    // Registers the maker of type 12 with the primitive factory.
    static void RegisterType();

    // The loop whose range holds the frame (the earliest key wins), or null:
    // without a node, when hidden, without an active transformation, or when
    // the loop's start or end lies outside the transformation.
    std::unique_ptr<LoopSpan> GetLoopAt(int32_t frame);
    // Plays the loop at *frame: on return *frame is the frame to play next.
    // Does nothing on a thread that renders into its pbuffer.
    virtual void OnFrame(void* ignored, int32_t* frame, int32_t mode);
    // Forgets the current loop and its count.
    void ResetLoop();

    double GetRemainingCount() const { return m_remaining; }
    const LoopSpan* GetCurrentLoop() const { return m_current.get(); }

    bool IsAttributeAvailable(int32_t id, const QString* name) const override;
    // The base record, then the version word (1); a later version is
    // refused with badSchema.
    void Serialize(CArchive& ar) override;

private:
    // The end frame reached: back to the start (true) or past the loop.
    bool AtLoopEnd(const LoopSpan& span, int32_t mode, int32_t* frame);
    // Arms the span when *frame enters it; true when it became current.
    bool ArmIfEntered(std::unique_ptr<LoopSpan>& span, int32_t frame);

    double m_remaining = 0.0;
    std::unique_ptr<LoopSpan> m_current;
};
