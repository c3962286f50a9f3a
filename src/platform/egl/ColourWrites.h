#pragma once

// ColourWrites: the watch over every OpenGL call through which a thread can
// write colour, so that a drawing can know a box of its target still holds
// what the target's owner cleared it to. An output's capture clears the boxes
// a frame draws in to transparent black (NoteCleared); a crawl whose box is
// known clear then copies its text in instead of blending it
// (text/window/CrawlStrip.h), which a drawing before it in the same frame
// would make wrong.
//
// The calls that count (each moves the calling thread's Epoch on):
//   - every draw: glBegin, glDrawArrays, glDrawElements and all the later
//     draws (ranges, multi-draws, instanced, base-vertex, indirect,
//     transform feedback), glRect*, glBitmap, glEvalMesh*, glAccum;
//   - glCallList and glCallLists (a list may draw);
//   - glDrawPixels, glCopyPixels;
//   - every clear: glClear, glClearBuffer*, glClearNamedFramebuffer*,
//     glClearTexImage, glClearTexSubImage;
//   - glBlitFramebuffer and its EXT and named forms, glCopyImageSubData;
//   - the invalidations of a frame buffer, glDispatchCompute (a compute
//     program may store into any image).
// The program's own calls of the 1.x entries come to the definitions of
// this module and of DepthStencilWrites (a definition in the program takes
// the place of libGL's); GetGLProc hands out the watch's entry for the
// later names. Uploads into textures do not count: only a target's owner
// knows the name of its texture, and nothing else writes it.
//
// The count is per thread: an output's playout thread draws its frame alone,
// and another output's drawing on its own thread takes nothing from it.

#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"

#include <array>
#include <cstdint>

namespace orvia {

class ColourWrites
{
public:
    // A box in the target's pixels: x, y (from the bottom), width, height.
    using Box = std::array<int32_t, 4>;

    // The calling thread's count of calls that may have written colour.
    static uint64_t Epoch();
    // Moves the calling thread's count on (doing first what DeferredColour
    // left waiting).
    static void Note();
    // The same for a draw or clear through the bound draw frame buffer,
    // under the scissor: it leaves waiting what it cannot reach.
    static void NoteDraw();
    // Moves the count on for a write left waiting (DeferredColour::DeferCopy).
    static void NoteWaiting();

    // The colour texture a cleared box lies in, as its owner made it (a
    // copy into it must hold its pixels in the same order).
    struct Target
    {
        GLuint texture = 0;
        GLint internalFormat = 0;
        GLenum format = 0;   // the order of the pixels it was made from
        int32_t width = 0;
        int32_t height = 0;
    };

    // The calling thread has just cleared `box` of `framebuffer`, whose
    // colour is `target`, to transparent black (the clear counted already).
    static void NoteCleared(GLuint framebuffer, const Box& box, const Target& target);
    // Whether `box` of `framebuffer` still holds transparent black: it lies
    // inside the box of the calling thread's last NoteCleared, on the same
    // frame buffer, with nothing written since. `target` then receives the
    // colour texture.
    static bool IsClear(GLuint framebuffer, const Box& box, Target* target = nullptr);
    // The colour the calling thread's last NoteCleared named on
    // `framebuffer`, if nothing wrote colour since (else null).
    static const Target* ClearedTarget(GLuint framebuffer);

    // The watch's entry for `name` when the name is watched here, else null
    // (the entry calls the driver's own, GetDriverGLProc).
    static GLProc EntryFor(const char* name);
};

} // namespace orvia
