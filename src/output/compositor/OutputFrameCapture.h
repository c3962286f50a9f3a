#pragma once

// COutputFrameCapture: the off-screen target an output draws each frame into
// and its asynchronous read-back. A frame is drawn into one frame-buffer
// object (multisampled when the output antialiases, resolved on unbind) over
// transparent black with coverage alpha on (CHostGL::SetCoverageAlpha), so the
// picture is premultiplied with alpha equal to coverage: a key. Its pixels
// are then read into one of two pixel-pack buffers without waiting; they are
// mapped one frame later, when the next frame has been drawn, so reading a
// frame back never stalls the drawing of the next one. The last frame of a
// play is taken with Flush.
//
// A frame may be limited to a box that changed (the rest of the target keeps
// the frame before): BeginFrame clears and clips the drawing to the box, and
// EndFrame reads back only the rows the caller names (those that changed
// since the frame its pixel-pack buffer holds, HeldByNextBuffer); TakeCompleted
// then copies only the rows the caller names out of the buffer.
//
// The depth and stencil are cleared only when a drawing may have written
// them since their last clear (DepthStencilWrites watches every call that
// can); otherwise they are known clear and left. A target made anew holds
// nothing known and is cleared whole.
//
// On a software renderer a read into a pixel-pack buffer waits for the
// drawing all the same: EndFrameInto reads the rows straight into the
// caller's memory instead (PrefersDirectReads).
//
// With SetComposeInMemory, the colour clear of a limited frame's box waits
// (DeferredColour) until anything draws or reads there; a crawl's strip
// copied into the box waits behind it. When nothing else came, the caller
// takes the two back (TakeComposedFrame) and gives its memory the box's
// pixels itself; the target then keeps the frame before in that box, and
// the next limited frame's box takes it in (FrameBox).
//
// Everything runs on the thread where the output's context is current, the
// one that made the target. Pixels come out bottom row first, in the format
// given (GL_BGRA or GL_RGBA).

#include "gl/ClippedScissor.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/DeferredColour.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orvia {

class COutputFrameCapture
{
public:
    COutputFrameCapture() = default;
    ~COutputFrameCapture();
    COutputFrameCapture(const COutputFrameCapture&) = delete;
    COutputFrameCapture& operator=(const COutputFrameCapture&) = delete;

    // Makes (or keeps, when the size and samples are unchanged) the target on
    // the current context. False without frame-buffer objects or buffers.
    bool Create(int32_t width, int32_t height, int32_t samples, uint32_t format);
    void Destroy();
    bool IsValid() const { return m_fbo.IsValid() && m_buffers[0] != 0; }
    // The sample count the target was made with (0: not multisampled).
    int32_t GetSamples() const { return m_samples; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    size_t FrameBytes() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4; }
    CFrameBufferObject& Target() { return m_fbo; }

    // Binds the target, sets the viewport to it, clears it to transparent
    // black and turns coverage alpha on. With `box`, only the box is cleared
    // and every scissor of the frame's drawing stays inside it.
    bool BeginFrame(const ScissorBox* box = nullptr);
    // The box the frame begun last clears and draws in: the box asked for
    // and the box a composed frame left, or the whole target.
    const ScissorBox& FrameBox() const { return m_frameBox; }
    // Whether a limited frame's colour clear waits for a composed frame
    // (off by default).
    void SetComposeInMemory(bool on) { m_composeInMemory = on; }
    bool ComposesInMemory() const { return m_composeInMemory; }
    // Ends the drawing without a read when all the frame did to the colour
    // was its box's clear and at most one copy into it, both still waiting:
    // `frame` receives them, undone. False (the caller reads the frame back
    // as usual) otherwise; what waited is then done.
    bool TakeComposedFrame(DeferredColour::Frame* frame);
    // Ends the drawing and starts the read-back of `frame`: `rows` rows from
    // row `y` (GL rows, from the bottom; rows -1: the whole frame). The rows
    // must hold every change since the frame HeldByNextBuffer answers.
    bool EndFrame(int32_t frame, int32_t y = 0, int32_t rows = -1);
    // Ends the drawing and reads `rows` rows from row `y` (as EndFrame) of
    // the frame straight into `destination` (FrameBytes() bytes, the rows at
    // their place in a whole frame), waiting for the drawing; the pixel-pack
    // buffers and what they queue are left alone. Of those rows only
    // `columns` columns from column `x` are read (columns -1: whole rows);
    // the others keep what the destination held. Without a destination it
    // only ends the drawing (and answers false).
    bool EndFrameInto(uint8_t* destination, size_t bytes, int32_t y = 0, int32_t rows = -1, int32_t x = 0,
                      int32_t columns = -1);
    // Clamps a row span to the target (rows < 0: the whole frame): the rows
    // that EndFrame and EndFrameInto read for it.
    void ClampRows(int32_t& y, int32_t& rows) const;
    // Whether frames are better read straight into memory (EndFrameInto)
    // than through the pixel-pack buffers: on a software renderer a read into
    // a pixel-pack buffer waits for the drawing all the same, and the copy out
    // of the buffer a frame later is one copy more. The renderer is asked
    // when the target is made; SetPackBufferReads(true) keeps every read in
    // the buffers all the same.
    bool PrefersDirectReads() const { return m_softwareRenderer && !m_packBufferReads; }
    void SetPackBufferReads(bool on) { m_packBufferReads = on; }
    // The frame whose pixels the buffer of the next read-back holds whole
    // (-1: none).
    int32_t HeldByNextBuffer() const { return m_held[static_cast<size_t>(m_next)]; }
    // The frame number TakeCompleted would give (-1: none queued).
    int32_t OldestQueuedFrame() const;
    // Rows read back by the last EndFrame or EndFrameInto, and the columns
    // of each.
    int32_t LastReadRows() const { return m_lastReadRows; }
    int32_t LastReadColumns() const { return m_lastReadRows > 0 ? m_lastReadColumns : 0; }
    // A read-back can be taken: the older of two queued frames, or with
    // `flush` any queued frame.
    bool HasCompleted(bool flush) const;
    // Copies the oldest queued frame into `destination` (FrameBytes() bytes):
    // `rows` rows from row `y` (rows -1: all, 0: none); answers its frame
    // number, or -1 when nothing is queued or the mapping failed.
    int32_t TakeCompleted(uint8_t* destination, size_t bytes, int32_t y = 0, int32_t rows = -1);
    // Forgets queued frames (a stop) and what the buffers hold: the next
    // read-back of each is whole.
    void Discard()
    {
        m_queued = 0;
        m_held = {-1, -1};
    }
    int32_t QueuedCount() const { return m_queued; }

private:
    // What of the depth and stencil a frame's start clears.
    enum class DepthStencilClear
    {
        kNone,     // known clear: left
        kFrameBox, // the frame's box (the whole frame when not limited)
        kWhole,    // the whole target, after which it is known clear
    };
    // Whether the depth and stencil hold the clear state (depth 1, stencil
    // 0) everywhere, as of the watch's epoch and the tests' state read at
    // the last clear.
    struct DepthStencilState
    {
        bool clear = false;
        uint64_t epoch = 0;
        bool testsOn = true;
    };

    DepthStencilClear PlanDepthStencilClear(bool limited);
    // Tells the colour watch that `box` of the colour is transparent black.
    void NoteColourCleared(const ScissorBox& box);
    void NoteDepthStencilCleared(DepthStencilClear cleared);
    // Clears `box` of the colour and `depthStencilBox` (null: none) of the
    // depth and stencil without drawing; false when the target cannot
    // (multisampled, or no texture fill).
    enum class ColourFill { kNow, kWaits };
    bool FillBoxes(const ScissorBox& box, const ScissorBox* depthStencilBox, ColourFill colour);
    // glClear of the colour, and of the depth and stencil when asked, inside
    // the clip of a limited frame.
    void ClearByDrawing(bool depthStencil);
    // Turns coverage alpha back, lifts the clip and unbinds the target
    // (resolving a multisampled picture).
    void FinishDrawing();

    CFrameBufferObject m_fbo{QStringLiteral("Output Capture")};
    std::array<GLuint, 2> m_buffers{0, 0};
    std::array<int32_t, 2> m_frames{-1, -1};
    std::array<int32_t, 2> m_held{-1, -1}; // frame each buffer holds whole
    std::optional<ScissorClip> m_clip;      // the box of a limited frame
    ScissorBox m_frameBox{0, 0, 0, 0};      // what the frame begun last clears
    ScissorBox m_stale{0, 0, 0, 0};         // where the target lacks the last composed frame
    DepthStencilState m_depthStencil;
    int32_t m_lastReadRows = 0;
    int32_t m_lastReadColumns = 0;
    int32_t m_next = 0;   // buffer the next frame is read into
    int32_t m_queued = 0; // frames read back and not yet taken (0 to 2)
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_samples = 0;
    uint32_t m_format = GL_BGRA;
    bool m_coveragePrevious = false;
    bool m_softwareRenderer = false;
    bool m_packBufferReads = false;
    bool m_composeInMemory = false;
    bool m_fillChecked = false; // a fill of the textures went through
};

} // namespace orvia
