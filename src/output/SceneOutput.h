#pragma once

// ISceneOutput: a frame buffer (one output channel) as the scene sees it.
// The output subsystem's frame buffers implement it. A scene keeps a default
// output and lets each playout thread bind its own for the duration of a pass
// (CSceneGraph::BindFrameBuffer); the scene never owns an output.

#include <cstdint>

class CPrimitive;
class CSceneGraph;

namespace orvia {

class ISceneOutput
{
public:
    virtual ~ISceneOutput() = default;

    // The N of "FB%d".
    virtual int32_t GetNumber() const = 0;
    // Field order of the output (option 27): true when field 1 is the
    // earlier field of a frame, false when field 2 is.
    virtual bool IsFieldOneFirst() const = 0;
    // The output plays field by field (its field-play byte).
    virtual bool IsFieldPlay() const = 0;
    // The output plays the scene right now (it is on air and moving).
    virtual bool IsAnimating(const CSceneGraph& scene) const = 0;
    // A full clear: the output drops what it holds of the scene.
    virtual void ForgetScene(CSceneGraph& scene) = 0;
    // A node with a primitive left the scene: the output forgets the
    // primitive it tracks (whichever it is).
    virtual void ClearTrackedPrimitive() = 0;
};

} // namespace orvia
