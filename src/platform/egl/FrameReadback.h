#pragma once

// FrameReadback: reads rendered pixels back from the current OpenGL context
// into an RGBA8 Image (top row first), for stills, tests and the outputs that
// copy frames out.
//
// Each call needs an OpenGL context current on the calling thread, leaves the
// context's bindings and pixel-pack settings as it found them, and resolves
// multisampled frame-buffer objects through a temporary single-sample one.
// Coordinates are OpenGL's: (x, y) is the bottom-left corner of the rectangle.

#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

class FrameReadback
{
public:
    // The whole read surface of the current context (its default frame
    // buffer). Fails for a surfaceless context: read its FBO instead.
    static bool ReadSurface(Image* image, std::string* error = nullptr);

    // A rectangle of the frame buffer bound for reading now (0: the default).
    static bool ReadRect(int x, int y, int width, int height, Image* image, std::string* error = nullptr);

    // The bottom-left width x height of a frame-buffer object (its read buffer,
    // colour attachment 0 unless the FBO says otherwise).
    static bool ReadFramebuffer(GLuint framebuffer, int width, int height, Image* image,
                                std::string* error = nullptr);

    // The same bottom-left width x height of a single-sampled frame-buffer
    // object, 4 bytes a pixel in `format` (GL_RGBA or GL_BGRA) and its rows
    // as OpenGL gives them (the bottom row first), into `pixels`: a caller
    // that keeps the vector reads again without allocating. Fails for a
    // multisampled one.
    static bool ReadFramebufferRows(GLuint framebuffer, int width, int height, GLenum format,
                                    std::vector<uint8_t>* pixels, std::string* error = nullptr);

private:
    static bool ReadBound(GLint framebuffer, int x, int y, int width, int height, Image* image,
                          std::string* error);
    static bool ReadPixels(int x, int y, int width, int height, Image* image, std::string* error);
    static bool ReadResolved(GLint framebuffer, int x, int y, int width, int height, Image* image,
                             std::string* error);
    static bool Fail(std::string* error, const std::string& text);
};

} // namespace orvia
