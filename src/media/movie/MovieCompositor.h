#pragma once

// CMovieCompositor: a movie's frame made ready for owners that draw it with
// programs of their own (3D models' movie layers, 3D characters and
// templates). The frame texture is drawn once through the shared movie
// program the movie needs (the matte's brightness as alpha, or a 32-bit
// QuickTime movie's channels put back in order with its alpha inverted when
// asked) into a texture of the same size, which the owner samples in place
// of the frame.
//
// Made, used and destroyed on the thread that draws the owner, with that
// thread's context current; its frame buffer belongs to that context.

#include "gl/ObjectTextureFramebuffer.h"

#include <cstdint>

namespace orvia {

class CMovieMgr;

class CMovieCompositor
{
public:
    CMovieCompositor() = default;
    CMovieCompositor(const CMovieCompositor&) = delete;
    CMovieCompositor& operator=(const CMovieCompositor&) = delete;

    // Draws `frameTexture` (`width` x `height` texels) through the program
    // `manager` binds for its movie; the composited texture, or 0 (logged)
    // without a frame buffer or a program. The caller's frame buffer,
    // viewport, matrices and GL state are as they were afterwards.
    uint32_t Composite(CMovieMgr& manager, uint32_t frameTexture, int32_t width, int32_t height);
    // The composited texture, 0 before the first composite.
    uint32_t Texture() const { return m_target.IsValid() ? m_target.Texture() : 0; }

private:
    bool EnsureTarget(int32_t width, int32_t height);
    static void DrawFullTexture();

    ObjectTextureFramebuffer m_target;
};

} // namespace orvia
