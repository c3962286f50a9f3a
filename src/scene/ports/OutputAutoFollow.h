#pragma once

// IOutputAutoFollow: what the scene's auto-follow list asks of the output
// that shows the scene: its special output mode, enabling the scene at the
// output's present frame, and lending its canvas view's GL context for
// bounds. The defaults answer for a plain output without a view. Part of
// ISceneOutput.

#include <cstdint>

class CSceneGraph;

namespace orvia {

class IOutputAutoFollow
{
public:
    virtual ~IOutputAutoFollow() = default;

    // The output is in its special output mode: a scene is not enabled on
    // it when its auto-follow list is built.
    virtual bool IsSpecialOutputMode() const { return false; }
    // Enables the scene's primitives of the render categories `mask` at the
    // output's present frame, so that their bounds are current before the
    // followers are placed. A plain output has no present frame of its own:
    // it enables nothing.
    virtual void EnableScene(CSceneGraph& scene, int32_t mask)
    {
        (void)scene;
        (void)mask;
    }
    // Makes the GL context of the output's canvas view current on the
    // calling thread, which has none, for bounds computations; false (and
    // nothing changed) without a view. ReleaseViewContext gives it back.
    virtual bool MakeViewContextCurrent() { return false; }
    virtual void ReleaseViewContext() {}
};

} // namespace orvia
