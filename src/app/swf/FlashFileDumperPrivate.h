#pragma once

// CFlashDump: one run of CFlashFileDumper over a file in memory: the
// bounded reader (bytes and bits), the indentation of the sprite being
// dumped and the writers of each tag. Only src/app/swf includes it.
//
// The reader never reads at or past its limit (the end of the tag being
// dumped, never beyond the file): such a read answers 0, leaves the
// position where it is and marks the run as overrun, so that every loop
// over a damaged tag ends.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvia {

struct FlashRect
{
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;
};

struct FlashBitmap
{
    uint8_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t tableSize = 0;
    bool alpha = false;
};

class CFlashDump
{
public:
    CFlashDump(std::FILE* out, std::vector<uint8_t> file);

    // The header lines and the movie's tags; false when the header is bad.
    bool DumpMovie();

    // Output: printf formats, to the dump file.
    void Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* Indent() const { return m_indent.c_str(); }

    // ---- reading (FlashFileDumper.cpp) ----
    uint8_t U8();
    uint16_t U16();
    int16_t S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    // A string up to its zero byte (or the limit).
    std::string String();
    // The bits of the following bytes, high bit first; a byte read drops
    // the bits left of the current byte.
    void InitBits();
    uint32_t GetBits(int count);
    int32_t GetSBits(int count);
    FlashRect Rect();
    // Bytes left before the limit.
    std::size_t Left() const { return m_limit > m_pos ? m_limit - m_pos : 0; }

    // ---- the tags ----
    // The tags from the read position to `end` (or the End tag), `depth`
    // sprites deep.
    void DumpTags(int depth, std::size_t end);
    void DumpTag(uint16_t code, uint32_t length, int depth, int& frame, std::size_t tagEnd);
    void DumpSprite(int depth);

    // ---- shapes, fonts and text (FlashDumpShapes.cpp) ----
    void DumpMatrix();
    // Reads a matrix without writing it.
    void DumpMatrixSkip();
    void DumpColourTransform(bool alpha);
    uint32_t Colour(bool alpha);
    void DumpFillStyles(bool alpha);
    void DumpLineStyles(bool alpha);
    void DumpShapeRecords(bool alpha);
    void DumpShape(bool alpha);
    void DumpMorphShape();
    // One glyph's shape records, read from `start` up to `next` (the next
    // glyph's start, when it lies after this one within the tag).
    void DumpGlyph(std::size_t start, std::size_t next, std::size_t tagLimit);
    void DumpFont();
    void DumpFontInfo();
    void DumpFont2();
    void DumpText();

    // ---- actions, buttons and placements (FlashDumpActions.cpp) ----
    void DumpActions();
    void DumpButtonRecords(bool withColourTransform);
    void DumpButton();
    void DumpButton2();
    void DumpPlaceObject2();
    void DumpEditText();

    // ---- images and sounds (FlashDumpMedia.cpp) ----
    void DumpImageBytes();
    void DumpLosslessBitmap(bool alpha);
    // The colour table and the pixels; false (written) when they cannot be inflated.
    bool DumpBitmapPixels(const FlashBitmap& bitmap);
    void DumpSoundInfo(bool startSound);
    void DumpDefineSound();
    void DumpStreamHead(const char* suffix);
    void DumpStreamBlock();
    void DumpMp3Frames();

private:
    std::FILE* m_out;
    std::vector<uint8_t> m_file;
    std::size_t m_pos = 0;
    std::size_t m_limit = 0;
    bool m_overrun = false;
    uint8_t m_bitByte = 0;
    int m_bitsLeft = 0;
    std::string m_indent;
    int m_fillBits = 0;
    int m_lineBits = 0;
    // Glyph counts by font id (ids 0 to 255).
    std::array<int, 256> m_glyphCounts{};
    // The sound stream of the movie or sprite (SoundStreamHead).
    int m_streamFormat = -1;
    bool m_streamWide = false;
    bool m_streamStereo = false;

    // The limit, never past the file.
    void SetLimit(std::size_t limit) { m_limit = limit < m_file.size() ? limit : m_file.size(); }
    int GlyphCount(uint32_t font) const { return font < m_glyphCounts.size() ? m_glyphCounts[font] : 0; }
};

} // namespace orvia
