#pragma once

// A clip that every scissor box set on the current thread stays inside while
// an output draws only the part of a frame that changed.
//
// An output that redraws a rectangle of its frame sets the clip for the
// frame's drawing (ScissorClip): the scissor test is on and its box is the
// clip. Code that scissors its own drawing (text windows and their
// characters) sets its box through SetClippedScissor, which narrows the box
// to the clip, and ends through ReleaseClippedScissor, which puts the clip's
// box back instead of turning the test off. Without a clip both behave as a
// plain glScissor / glEnable and glDisable of the scissor test.
//
// The clip is per thread: a thread draws with its own current context, and
// an output's rendering thread is the only one that sets it.

#include <array>
#include <cstdint>

class CGL;

namespace orvia {

// A scissor box: x, y (window pixels from the bottom left), width, height.
using ScissorBox = std::array<int32_t, 4>;

// The box shared by both, never negative in size.
ScissorBox IntersectScissor(const ScissorBox& a, const ScissorBox& b);

// The clip of this thread for the scope of one frame's drawing: turns the
// scissor test on with the clip's box; the end of the scope turns it off.
class ScissorClip
{
public:
    ScissorClip(CGL& gl, const ScissorBox& box);
    ~ScissorClip();
    ScissorClip(const ScissorClip&) = delete;
    ScissorClip& operator=(const ScissorClip&) = delete;

    // The clip of the calling thread, or null when it has none.
    static const ScissorBox* Current();

private:
    CGL& m_gl;
    const ScissorBox* m_previous;
    ScissorBox m_box;
};

// Sets the scissor box (narrowed to the thread's clip) and turns the test on.
void SetClippedScissor(CGL& gl, int32_t x, int32_t y, int32_t width, int32_t height);
// Ends a box set with SetClippedScissor: the clip's box again, or the test
// off when there is no clip.
void ReleaseClippedScissor(CGL& gl);

} // namespace orvia
