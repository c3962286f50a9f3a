#pragma once

// CTransferFileWriter: the glyph, glyph index and layout files an older SD
// board scrolls a crawl or a roll from by itself, and the pause file beside
// them (layouts: docs/formats/sd-transfer-files.md). The caller walks the
// text window's rows in scan-line order and hands each element on; the
// writer gives equal glyphs one id (same key, font number and style word),
// writes each glyph's record once, with its offset in the index file, and
// writes a row record (top, height, placements) whenever the row changes
// and at the end.
//
// Qt-free; one transfer per writer, on the calling thread.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvia {

// One glyph record: its size and width x height pixels of red, green, blue
// (premultiplied by alpha) and alpha. A glyph without a picture is 0 x 0;
// pixels missing from a glyph with a size are written as clear pixels.
struct TransferGlyph
{
    int32_t height = 0;
    int32_t width = 0;
    std::vector<uint8_t> rgba;
};

// One element of a row, as the writer places it.
struct TransferElement
{
    // Character code (bit 31 set with the edge flag), or picture number.
    uint32_t key = 0;
    // The character's font variant and font number; -1 and -1 for a picture.
    int32_t style = 0;
    int32_t font = 0;
    // The font draws an edge to the left of the glyph (bit 31 of the placement's id).
    bool edge = false;
    // The row the element counts in, its top and height there, as the text engine gives them.
    int16_t row = 0;
    int32_t top = 0;
    int32_t height = 0;
    // The element's rectangle width and its place, in text-window units.
    int32_t width = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Makes the glyph record, asked the first time the glyph is used.
    std::function<TransferGlyph()> makeGlyph;
};

// The window on the board raster.
struct TransferWindowPlace
{
    int32_t left = 0;
    int32_t line = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The pause file's content.
struct TransferPauses
{
    // The window's own pause at its first frame.
    int32_t enabled = 0;
    int32_t type = 0;
    int32_t timeout = 0;
    // The pause node's last frame minus its first (0 without one).
    int32_t frames = 0;
    // The height of the window's content.
    int32_t extentHeight = 0;
    struct Entry
    {
        int32_t frame = 0;
        int32_t type = 0;
        int32_t timeout = 0;
    };
    std::vector<Entry> entries;
    static constexpr size_t kMaxEntries = 500;
    // The pause key at `frame` (its PauseEnabled, PauseType and PauseTimeout
    // values): an entry unless the key is off (0.0) or 500 are held; the
    // time-out is carried by types 2 and 3 only.
    bool AddKey(int32_t frame, double enabled, double type, double timeout);
};

class CTransferFileWriter
{
public:
    struct Paths
    {
        std::string glyphs;
        std::string index;
        std::string layout;
    };
    static constexpr uint32_t kFormatWord = 1;
    static constexpr uint32_t kEdgeBit = 0x80000000u;

    // `scale` and `origin`: a placement's x on the board is
    // round(x x scale) + origin.
    CTransferFileWriter(double scale, int32_t origin);
    ~CTransferFileWriter();
    CTransferFileWriter(const CTransferFileWriter&) = delete;
    CTransferFileWriter& operator=(const CTransferFileWriter&) = delete;

    // Opens the three files (replaced whole) and writes their format words;
    // false when one cannot be opened (those that opened are closed again).
    bool Open(const Paths& paths);
    void WritePlace(const TransferWindowPlace& place);
    void Place(const TransferElement& element);
    // Writes the pending row record and closes the files; false when a
    // write failed.
    bool Finish();

    // The pause file, replaced whole; false when it cannot be written.
    static bool WritePauseFile(const std::string& path, const TransferPauses& pauses);

private:
    struct UniqueGlyph
    {
        uint32_t id = 0;
        uint32_t key = 0;
        int32_t style = 0;
        int32_t font = 0;
        int32_t width = 0;
    };
    struct Placement
    {
        uint32_t id = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
    };
    uint32_t GlyphIdFor(const TransferElement& element);
    void WriteGlyph(const TransferGlyph& glyph);
    void WriteRow();
    void Close();

    double m_scale;
    int32_t m_origin;
    std::FILE* m_glyphFile = nullptr;
    std::FILE* m_indexFile = nullptr;
    std::FILE* m_layoutFile = nullptr;
    uint32_t m_glyphBytes = 0;
    bool m_writeFailed = false;
    std::vector<UniqueGlyph> m_glyphs;
    std::vector<Placement> m_placements;
    int32_t m_row = -5; // no row yet
    int32_t m_rowTop = 0;
    int32_t m_rowHeight = -1;
};

} // namespace orvia
