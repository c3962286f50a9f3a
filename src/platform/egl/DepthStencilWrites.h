#pragma once

// DepthStencilWrites: the watch over every OpenGL call through which the
// program can write the depth or the stencil of the frame buffer it draws
// into, so that the owner of a target clears its depth and stencil only when
// something may have written them since its last clear (an output's capture
// target: a 1920 x 1080 depth-stencil is 8 MB to clear a frame).
//
// A drawing writes depth only while the depth test is on, and stencil only
// while the stencil test is on. Apart from drawing, only a clear, a pixel
// draw or copy of depth or stencil, a blit of them, an invalidation (which
// leaves them undefined) or a call on the depth-stencil texture itself
// changes them; the texture calls aside from clears need the texture's name,
// which only the target's owner knows.
//
// Every such call passes the watch: the program's own calls of the 1.x
// entries that libGL exports come to this module's definitions of those
// entries (a definition in the program takes the place of the library's),
// and GetGLProc hands out the watch's entry for every watched name (the
// function tables of the upper layers, the host driver behind CGL, the
// later entries). A call that may write, or that turns a test on, moves
// Epoch on:
//   - glEnable, glEnablei, glEnableIndexedEXT of GL_DEPTH_TEST or
//     GL_STENCIL_TEST;
//   - glPopAttrib that leaves either test on (it may have restored it);
//   - glClear of depth or stencil to other than the clear state (depth 1,
//     stencil 0), counting the write masks; glClearBuffer* and
//     glClearNamedFramebuffer* of depth or stencil; glClearTexImage and
//     glClearTexSubImage of a depth or stencil format;
//   - glDrawPixels of depth or stencil, glCopyPixels of anything but colour;
//   - glBlitFramebuffer (and its EXT and named forms) with depth or stencil;
//   - the invalidations of a frame buffer;
//   - glCallList and glCallLists once any list may hold one of the above:
//     a watched call (and any glPopAttrib or clear of depth or stencil)
//     made while a list is compiled marks every list as one that may write.
// A test left on goes on writing with no further call: the owner asks
// TestsEnabled when it clears, and a test on then counts as a write.
//
// Epoch is one count for the whole process (a call on any thread and any
// context moves it): a target may be cleared when nothing wrote it, never
// left when something may have.

#include "platform/egl/GLProc.h"

#include <cstdint>

namespace orvia {

class DepthStencilWrites
{
public:
    // Moves on at each call that may have written depth or stencil (above).
    static uint64_t Epoch();
    // Whether the current context has the depth or the stencil test on.
    static bool TestsEnabled();
    // Whether a display list is being compiled now (on any context).
    static bool CompilingList();
    // The watch's entry for `name` when the name is watched, else null (the
    // entry calls the driver's own, GetDriverGLProc).
    static GLProc EntryFor(const char* name);
};

} // namespace orvia
