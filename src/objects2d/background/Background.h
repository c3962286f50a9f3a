#pragma once

// CBackground: the solid colour (type 0) or ramp (type 1) fill behind a
// canvas, behind a text window's client area and behind a text window
// template. It is a primitive for its base record and shown state, but not
// a node of a scene: its owners draw it through Render and RenderRect.
//
// A ramp is twelve anchors (AnchorInformation) around the rectangle and a
// drawing case 0-8 that says which split lines they make (RampCells.h).
//
// The record follows the base primitive's: DWORD version 1; LONG type;
// type 0: DWORD colour (red in the low byte), FLOAT alpha; type 1: LONG
// render target, LONG drawing case, 12 x 16 anchor bytes. Version 0 ends the
// record; version 23 marks a 2D image record stored in this place, which is
// read and dropped.
//
// The 2D CG library exchanges backgrounds as a stream of their own
// (SerializeToStream, through the table of BackgroundCallbacks.h).
//
// Threads: drawn on playout threads and on the user-interface thread; the
// alpha factor and render target of a drawing are locals of that drawing.

#include "core/types/AnchorInformation.h"
#include "pel/object/Result.h"
#include "scene/primitive/Primitive.h"
#include "text/window/2DTextBackground.h"

#include <cstdint>
#include <memory>

class CAnimationState;
class CGL;

namespace orvia {
class IPreviewWindow;
namespace pel {
class IStream;
}
} // namespace orvia

class CBackground : public CPrimitive, public C2DTextBackground
{
public:
    enum Type : int32_t {
        kSolid = 0,
        kRamp = 1,
    };
    // Background kinds as owners store them: 2 solid, 3 ramp (4 is an image).
    static constexpr int32_t kKindSolid = 2;
    static constexpr int32_t kKindRamp = 3;
    static constexpr uint32_t kRecordVersion = 1;
    // A 2D image record stored in a background's place.
    static constexpr uint32_t kImageRecordVersion = 23;
    static constexpr int32_t kPresetRows = 7;
    static constexpr int32_t kPresetColumns = 16;

    CBackground(int32_t type = kSolid, uint32_t colour = 0, float alpha = 1.0f);
    // A preset of the gradient palette (rows 0-6, columns 0-15); any other
    // place gives solid black.
    static std::unique_ptr<CBackground> FromPreset(int32_t row, int32_t column);
    ~CBackground() override;

    // Copies alpha, drawing case, type, render target, colour and anchors.
    CBackground& CopyFrom(const CBackground& other);
    // Alpha, drawing case, type or colour differ, or an anchor in use here
    // differs from the other's.
    bool Differs(const CBackground& other) const;

    // Replaces the anchors by a preset's and recomputes the drawing case.
    int32_t SetFromPalette(int32_t row, int32_t column);
    // Copies the anchors, clamping bad values (alpha above 255 becomes 0; a
    // position outside 0-1 becomes 0 and leaves use unless the anchor is a
    // corner); a case outside 0-8 becomes 0. Answers the stored case.
    int32_t SetRamp(const AnchorRamp& anchors, int32_t drawingCase);

    void Serialize(CArchive& ar) override;
    // The stream form (BackgroundStream.cpp) read from or written to
    // `stream`. A stream that fails or ends early answers an error and
    // leaves the background as it was; no stream answers PEL_E_INVALIDARG.
    orvia::pel::HRESULT SerializeToStream(orvia::pel::IStream* stream, bool read);
    // The direction the 2D CG library's exchange takes (false: write).
    bool IsStreamRead() const { return m_streamRead; }
    void SetStreamRead(bool read) { m_streamRead = read; }
    // 3 for a ramp, 2 otherwise.
    int32_t GetBackgroundKind() const { return m_type == kRamp ? kKindRamp : kKindSolid; }

    // Draws at (x, y, w, h) for target 0-3, faded by the state's
    // transparency; nothing while the primitive is not shown.
    using CPrimitive::Render;
    void Render(CAnimationState* state, float x, float y, float w, float h, int32_t target) override;
    void RenderRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Draws the ramp's cells at `alphaFactor`.
    void DrawRamp(CGL* gl, float x, float y, float w, float h, float alphaFactor) const;
    // Paints the background over the whole client area of `window` (a
    // swatch) on opaque black, through a GL context the window makes for the
    // while; a solid at its alpha, a ramp at full opacity. Drawn whether or
    // not the primitive is shown; nothing without a window.
    void DrawPreview(orvia::IPreviewWindow* window) const;

    int32_t GetType() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    uint32_t GetColour() const { return m_colour; }
    void SetColour(uint32_t colour) { m_colour = colour; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    int32_t GetDrawingCase() const { return m_drawingCase; }
    // The target of the most recent drawing (0-3), stored with a ramp.
    int32_t GetLastTarget() const { return m_renderTarget; }
    const AnchorRamp& GetAnchors() const { return m_anchors; }

private:
    void DrawSolid(CGL* gl, float x, float y, float w, float h, float alphaFactor) const;
    void DrawCells(CGL* gl, float x, float y, float w, float h, float alphaFactor) const;
    void DrawFill(float x, float y, float w, float h, int32_t target, float alphaFactor);
    void LoadImageRecordInPlace(CArchive& ar, uint64_t recordStart);

    bool m_streamRead = false;
    AnchorRamp m_anchors{};
    int32_t m_drawingCase = 0;
    int32_t m_renderTarget = 0;
    int32_t m_type = kSolid;
    uint32_t m_colour = 0;
    float m_alpha = 1.0f;
};
