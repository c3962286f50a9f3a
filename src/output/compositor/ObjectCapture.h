#pragma once

// CObjectCapture: one capture of a frame buffer's canvas picture, as the
// object textures, the page grab and the captures of text windows take it.
// It borrows a render context for its lifetime (the one current on the
// calling thread, else the canvas view's, given back at the end), draws
// the canvas into the buffer's canvas target ("Canvas FB%d") at the canvas
// size (the current view angle's, else the buffer's picture) with colour
// and depth cleared to transparent black, and reads rectangles of it.
//
// Used on one thread for one capture: made, drawn, read, dropped. The
// canvas target belongs to the context it was made on; every capture of a
// buffer runs on the canvas view's context (or the one the caller made
// current for it).

#include "output/compositor/CapturedPicture.h"

#include <cstdint>

class CGL;
class CNode;
class CSceneGraph;

namespace orvia {

class CFrameBuffer;
class CFrameBufferObject;

class CObjectCapture
{
public:
    // A rectangle of the canvas target in its pixels, y upward.
    struct Rect
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool IsEmpty() const { return width <= 0 || height <= 0; }
    };

    explicit CObjectCapture(CFrameBuffer& buffer);
    ~CObjectCapture();
    CObjectCapture(const CObjectCapture&) = delete;
    CObjectCapture& operator=(const CObjectCapture&) = delete;

    // A context is current: the caller's, or the canvas view's made current
    // here; false without either.
    bool HasContext() const { return m_hasContext; }
    int32_t CanvasWidth() const { return m_width; }
    int32_t CanvasHeight() const { return m_height; }

    // Draws the canvas into the canvas target: `only` set draws that node
    // alone, `throughSelection` draws through the buffer's selection draw
    // (RenderSelection, as an output capture does). False without a
    // context, a scene or a target.
    bool DrawCanvas(CNode* only, bool throughSelection);
    // The screen rectangle of a text window after DrawCanvas (its scissor
    // box of that draw), clipped to the canvas; empty for another node.
    Rect WindowRect(CNode& node) const;
    // The whole canvas.
    Rect WholeCanvas() const { return {0, 0, m_width, m_height}; }
    // Reads a rectangle of the drawn canvas in the layout of the capture
    // flags (CFrameBuffer::kCaptureBottomUp, kCaptureBgra); empty on failure.
    CapturedPicture Read(const Rect& rect, uint32_t flags) const;
    // A new RGBA8 texture of a picture read bottom-up in B, G, R, A order;
    // 0 for an empty picture.
    static uint32_t MakeTexture(const CapturedPicture& picture);

private:
    // The canvas target bound, its viewport set; false when it cannot be made.
    bool BindTarget();

    CFrameBuffer& m_buffer;
    CFrameBufferObject* m_target = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_hasContext = false;
    bool m_madeCurrent = false;
    bool m_drawn = false;
};

} // namespace orvia
