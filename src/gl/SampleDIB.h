#pragma once

// CSampleDIB: the drawing surface of the font sample control: a 32-bit
// surface in memory of the control's size, into which glyphs arrive as
// run-length coverage maps (CCoverageMapReader) and are blended in one
// colour, or in per-pixel colours from a colour source, with a transparency
// percentage (0 opaque to 100 invisible). The control then shows the pixels.
//
// Pixels are stored top row first, four bytes each: blue, green, red and a
// marker byte (0 for background and edge pixels, 1 for glyph-face pixels of
// the two-layer draw). Colours arrive as 0x00BBGGRR and are stored in that
// byte order. Blending: alpha = (100 - transparency) x 0.01 x coverage / 255
// in single precision; each of blue, green, red becomes
// trunc(old x (1 - alpha)) + trunc(colour x alpha). Coverage 255 with
// transparency 0 writes the colour exactly (or copies the source pixel).
//
// Every read is bounded: a map that is short ends where it ends, a map that
// is long stops at the clip's bottom edge or the surface's last row, runs are
// cut to the clip and the surface, and a colour source pixel outside the
// source counts as the single colour. Not thread-safe: the control's thread.

#include "gl/CoverageMapReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

// A clip rectangle; right and bottom exclusive.
struct SampleClip
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Per-pixel colours in the surface's pixel order, `stride` pixels a row.
struct SampleColorSource
{
    const uint32_t* pixels = nullptr;
    std::size_t count = 0;
    int32_t stride = 0;
};

// One glyph layer: its map and how it is coloured.
struct SampleLayer
{
    const uint8_t* map = nullptr;
    std::size_t size = 0;
    uint32_t color = 0;       // 0x00BBGGRR
    int32_t transparency = 0; // percent
    SampleColorSource source; // no pixels: the colour
};

class CSampleDIB
{
public:
    static constexpr uint8_t kBackgroundMark = 0;
    static constexpr uint8_t kFaceMark = 1;
    static constexpr uint8_t kFullCoverage = 255;

    // A surface of width x height pixels (negative sizes count as 0), zeroed.
    CSampleDIB(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    uint32_t Pixel(int32_t x, int32_t y) const;

    // Sets rowCount rows from firstRow to the colour with the marker 0 (cut
    // to the rows left); nothing for a firstRow outside the surface.
    void FillRows(int32_t firstRow, int32_t rowCount, uint32_t color);
    // One glyph: the map's first pixel of its first line at (x, y).
    void DrawCoverage(const SampleLayer& glyph, int32_t x, int32_t y, const SampleClip& clip);
    // A glyph face with its edge: per row the edge is drawn first, onto
    // pixels still marked 0 only (faces drawn earlier keep their pixels),
    // then the face over it, marked 1. Nothing when y + glyphHeight lies
    // above the clip's top edge.
    void DrawCoverageWithEdge(const SampleLayer& face, const SampleLayer& edge, int32_t glyphHeight, int32_t x,
                              int32_t y, const SampleClip& clip);

private:
    enum class Marking { Clear, Face, EdgeUnderFace };

    // The columns of a run inside the clip and the surface; false when none.
    bool ClipRun(const CoverageRun& run, const SampleClip& clip, int32_t* from, int32_t* to) const;
    void DrawRuns(const std::vector<CoverageRun>& runs, const SampleLayer& layer, int32_t row, int32_t sourceRow,
                  int32_t x, const SampleClip& clip, Marking marking);
    // A source pixel copied whole: a face's keeps its marker with bit 0 set,
    // an edge's is marked 0, a plain glyph's stays as it is.
    static uint32_t CopiedPixel(uint32_t source, Marking marking);
    uint32_t SourceColor(const SampleLayer& layer, int32_t sourceRow, int32_t column, bool* fromSource) const;
    // The rows above the clip's top edge (and row 0) that a map starting at y skips.
    static int32_t RowsAbove(int32_t y, const SampleClip& clip);
    SampleClip Bounded(const SampleClip& clip) const;

    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_pixels;
};

} // namespace orvia
