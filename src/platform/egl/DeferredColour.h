#pragma once

// DeferredColour: an output's clear of the box it draws a frame in, and one
// copy of pixels into that box, left waiting on the calling thread until
// anything could see them. The output may then take the two back undone
// (Take) and give its frame's memory those pixels itself: a frame whose box
// holds nothing but a crawl's strip over transparent black is composed in
// memory, without the clear, the copy into the target and its read-back.
//
// What waits is done, in order, before the first call that could write
// colour (every call ColourWrites counts, but a draw into the target whose
// scissor box misses the waiting box) and before every call that reads
// colour back: glReadPixels, glCopyTexImage2D, glCopyTexSubImage2D,
// glGetTexImage, and through the loader glReadnPixels (and its ARB form),
// glGetnTexImage, glGetTextureImage, glGetTextureSubImage,
// glCopyTexSubImage3D and glCopyTextureSubImage2D. A drawing or a read after
// the copy thus finds the target as if nothing had waited. A call made in
// another context leaves it waiting and marks it interrupted: Take then
// refuses it. Uploads and sampling of the target's texture are not watched:
// only the target's owner knows the texture's name.
//
// Everything is per thread, as ColourWrites.

#include "platform/egl/ColourWrites.h"
#include "platform/egl/GLProc.h"

#include <cstddef>
#include <cstdint>

namespace orvia {

class DeferredColour
{
public:
    // A copy of a box of a texture into the waiting target, with the same
    // pixels in memory, in the target's order, bottom row first.
    struct Copy
    {
        GLuint source = 0;
        int32_t sourceX = 0;
        int32_t sourceY = 0;
        // Where it goes in the target, and its size.
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        const uint8_t* pixels = nullptr; // the first pixel of the copy's bottom row
        size_t stride = 0;               // bytes from one of its rows to the next
    };

    // What waited, handed back by Take.
    struct Frame
    {
        ColourWrites::Box cleared{};
        bool copied = false;
        Copy copy;
    };

    // Lets the clear of `box` of `target`'s texture, the colour of
    // `framebuffer`, to transparent black wait (anything waiting before is
    // done first). The caller notes the box cleared
    // (ColourWrites::NoteCleared) as for a clear it made.
    static void DeferClear(GLuint framebuffer, const ColourWrites::Target& target, const ColourWrites::Box& box);
    // Lets `copy` into `texture` wait behind its clear: false, with nothing
    // changed, when no clear of `texture` waits, a copy waits already, or
    // the copy does not lie inside the cleared box. It counts as a colour
    // write.
    static bool DeferCopy(GLuint texture, const Copy& copy);
    // Does what waits, in order, in the context it was asked in.
    static void Flush();
    // Before a draw or clear through the bound draw frame buffer: does what
    // waits unless the draw goes into the waiting target under a scissor
    // box that misses the waiting box (it cannot reach it; a drawing into
    // its own target cannot read it either).
    static void FlushBeforeDraw();
    // Hands over what waits on `texture` undone; false when nothing waits
    // on it or a call in another context came between (what waits is then
    // done, when its context is current).
    static bool Take(GLuint texture, Frame* frame);
    // Forgets what waits on `texture` (it is going away).
    static void Drop(GLuint texture);
    static bool IsWaiting();
    // Before a call that reads colour back: does what waits, and notes a
    // read compiled into a display list.
    static void BeforeRead();
    // Whether a display list compiled so far may read colour back (a list
    // called then does what waits, as a read).
    static bool ListsMayRead();

    // The watch's entry for a later read-back name, else null.
    static GLProc EntryFor(const char* name);
};

} // namespace orvia
