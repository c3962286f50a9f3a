#pragma once

// A scene output for the text window tests whose answers are chosen: each
// field is what the matching question returns. The defaults are those of a
// plain output that animates its scene (output 1, field 1 first).

#include "scene/ports/SceneOutput.h"

#include <cstdint>

namespace orvia::test {

class FakeOutput : public orvia::ISceneOutput
{
public:
    int32_t GetNumber() const override { return 1; }
    bool IsFieldOneFirst() const override { return true; }
    bool IsFieldPlay() const override { return fieldPlay; }
    bool IsAnimating(const CSceneGraph&) const override { return animating; }
    void ForgetScene(CSceneGraph&) override {}
    void ClearTrackedPrimitive() override {}
    int32_t GetCurrentField() const override { return field; }
    bool IsClone() const override { return clone; }
    bool IsPlayRequested() const override { return playRequested; }
    bool IsRenderBusy() const override { return busy; }
    bool IsOutputRunning() const override { return running; }
    bool UsesFields() const override { return usesFields; }
    int32_t GetDisplayFrame() const override { return displayFrame; }
    bool GetSceneRenderFlag(const CSceneGraph&) const override { return renderFlag; }
    int32_t GetFramePass() const override { return framePass; }
    bool IsInPlayRun() const override { return playRun; }
    bool IsRelayoutRequested() const override { return relayoutRequested; }
    bool IsBoardOutput() const override { return board; }
    bool IsPlaying() const override { return playing; }

    // Plays field by field and draws two passes a frame (or neither).
    void SetFields(bool on)
    {
        fieldPlay = on;
        usesFields = on;
    }

    bool fieldPlay = false;
    bool animating = true;
    int32_t field = 0;
    bool clone = false;
    bool playRequested = false;
    bool busy = false;
    bool running = false;
    bool usesFields = false;
    int32_t displayFrame = 0;
    bool renderFlag = true;
    int32_t framePass = 0;
    bool playRun = false;
    bool relayoutRequested = false;
    bool board = false;
    bool playing = false;
};

} // namespace orvia::test
