#pragma once

// ICanvasPixels: the canvas view as exports, the legacy stills and the
// dialogs read its picture back (orvia::ReadCanvasPixels,
// media/export/ExportHelpers.h): the current frame buffer's scene drawn
// at a size without the editing overlay and, with a buffer, read into it.
//
// A service. Implemented by: orvia::CViewCanvasPixels (src/views/), over
// the application's canvas view, installed at start-up.

#include <cstdint>

namespace orvia {

struct CanvasPixelRequest
{
    // The size the canvas is drawn at.
    int32_t width = 0;
    int32_t height = 0;
    // Rows bottom first; null: drawn without being read.
    uint8_t* pixels = nullptr;
    // The OpenGL pixel format of the bytes (GL_RGBA, GL_BGRA, GL_RGB).
    uint32_t format = 0;
    // The rectangle read (lower-left corner, size); null: all of it.
    const int32_t* origin = nullptr;
    const int32_t* size = nullptr;
    // Draw through a frame-buffer object even where a pixel buffer is free.
    bool useFbo = false;
    // Draw only, in the capture's own target.
    bool renderOnly = false;
};

class ICanvasPixels
{
public:
    virtual ~ICanvasPixels() = default;

    // Whether the canvas draws off screen (a pixel buffer or a frame-buffer
    // object) rather than into the current context.
    virtual bool HasOffscreenCapture() const = 0;
    // Draws (and reads) as asked, the canvas marked as playing meanwhile;
    // false when nothing was drawn (no view, or its output is busy).
    virtual bool CapturePixels(const CanvasPixelRequest& request) = 0;
    // The current frame buffer's capture flag.
    virtual void SetCaptureFlag(bool on) = 0;
};

} // namespace orvia
