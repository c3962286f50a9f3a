#pragma once

// CMyCharObj: a character element: a code point (a surrogate pair is one
// character), the key of its font and effect pair in the window's effect map
// (CALFontID) with a variant word, and the metrics the layout measured: pen
// advance, glyph box, ascent and descent, and the face that draws it (its
// font cache id; -1 when nothing is drawn: white space and controls).
//
// Its cell (GetRect) is the advance wide and ascent + descent high, with the
// baseline `ascent` pixels below the cell's top.

#include "text/engine2d/elements/MyElementObj.h"

#include <atomic>
#include <cstdint>

class CArchive;

class CMyCharObj : public CMyElementObj
{
public:
    static constexpr uint16_t kNoFont = 0xFFFF;
    // Unicode-only entry (a preference): when clear, typed codes 0x80-0x9F
    // (C1 controls, never text) are taken as the Windows-1252 bytes that
    // legacy keyboards and translation deliver (0x80 the euro sign); when set
    // every code is taken as Unicode. ToTypedCode applies it.
    static std::atomic<int32_t> M_bUnicodeOnly;
    static char32_t ToTypedCode(char32_t code);

    explicit CMyCharObj(char32_t code = U' ', uint16_t fontId = kNoFont);
    std::unique_ptr<CMyElementObj> Clone() const override;

    char32_t Code() const { return m_code; }
    void SetCode(char32_t code) { m_code = code; }
    // The key of the character's font and effect pair (the font number).
    uint16_t CALFontID() const { return m_wFontId; }
    void SetFontId(uint16_t id) { m_wFontId = id; }
    // A second font word (kept and stored; 0 unless the program sets it).
    uint16_t FontVariant() const { return m_wFontVariant; }
    void SetFontVariant(uint16_t variant) { m_wFontVariant = variant; }

    // The face that draws the glyph, -1 when there is none.
    int32_t FontCacheID() const { return m_nFontCacheId; }
    // Measures the character against the display data's fonts when it has not
    // been measured (its cache id is still unset); true when it has a glyph.
    bool GetCharPars(CMyDisplayData* dd);
    // Measures the character anew and puts its glyph into the display data's
    // glyph texture cache (unless the cache is in express mode); true when
    // it has a glyph.
    bool CacheChar(CMyDisplayData* dd);

    // White space or a control character: nothing is drawn.
    bool IsSpace() const;
    bool IsUnderline() const { return (Flags() & kFlagUnderline) != 0; }
    void SetUnderline(bool on) { SetFlag(kFlagUnderline, on); }
    bool IsMask(const CMyDisplayData* dd = nullptr) const { return (Flags() & kFlagMask) != 0; }
    // Any character with a glyph can be a matte.
    bool CanMask(const CMyDisplayData* dd = nullptr) const { return !IsSpace(); }
    void Mask(bool on, CMyDisplayData* dd = nullptr) { SetFlag(kFlagMask, on); }

    // Whether this character follows `previous` on the same row without a
    // gap (its position is the previous one's position plus its advance).
    bool IsNextTo(const CMyCharObj* previous) const;

    // Horizontal scale for the output's pixel aspect: 0.9 (the value the
    // engine is given for square pixels) over the display data's pixel aspect.
    double PixelAspectScale(const CMyDisplayData* dd = nullptr) const;
    // The cell's width and height.
    orvia::engine2d::Point32 GetSizeFromOrig(const CMyDisplayData* dd = nullptr) const { return {Width(), Height()}; }

    // Scales the character: its font's height by vertical / 100 and its width
    // by horizontal / 100 (a new entry in the effect map when needed). The new
    // font goes to *fontOut when given. False without display data or with a
    // scale of 0 or less.
    bool Resize(int32_t horizontalPercent, int32_t verticalPercent, CMyDisplayData* dd, LOGFONTA* fontOut = nullptr);

    // Metrics set by the layout.
    struct Metrics
    {
        float advance = 0.0f;
        int32_t glyphLeft = 0;     // glyph box from the pen, y up from the baseline
        int32_t glyphTop = 0;
        int32_t glyphWidth = 0;
        int32_t glyphHeight = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
        int32_t faceId = -1;
        uint32_t glyph = 0;
        float emPixels = 0.0f;
        float offsetX = 0.0f;      // shaping's move of the glyph from its pen (pixels, y up)
        float offsetY = 0.0f;
        uint8_t level = 0;         // bidirectional embedding level (odd: right to left)
        float xScale = 1.0f;       // horizontal stretch of the font (width and aspect)
        bool shaped = false;       // set by the row's shaping (the glyph may be a contextual form)
    };
    const Metrics& GetMetrics() const { return m_metrics; }
    void SetMetrics(const Metrics& metrics);
    float Advance() const { return m_metrics.advance; }
    bool IsRightToLeft() const { return (m_metrics.level & 1) != 0; }

    // The box of the row the layout placed the character in (client pixels;
    // in a template row x is in the row's unscaled pixels, like the
    // character's own x); empty until a row layout placed it. Colour ramps
    // of the character's effects span it.
    const orvia::engine2d::Rect32& RowBox() const { return m_rcRow; }
    void SetRowBox(const orvia::engine2d::Rect32& box) { m_rcRow = box; }

    // The blur size of a blur copy (0 for ordinary characters).
    int32_t BlurSize() const { return m_nBlurSize; }
    void SetBlurSize(int32_t size) { m_nBlurSize = size; }

    // The character's record: uint32 code, uint16 font id, uint16 variant,
    // uint16 rotation key, uint16 flags, int32 offset x and y. Loading checks
    // the code (at most U+10FFFF) and leaves the metrics unmeasured.
    void StoreContent(CArchive& ar) const;
    void LoadContent(CArchive& ar);

    std::string Name(const CMyDisplayData* dd = nullptr) const override;
    QString NameW(const CMyDisplayData* dd = nullptr) const override;

private:
    CMyCharObj(const CMyCharObj& other) = default;

    char32_t m_code;
    uint16_t m_wFontId;
    uint16_t m_wFontVariant = 0;
    int32_t m_nFontCacheId = -2;   // -2 not measured yet
    int32_t m_nBlurSize = 0;
    Metrics m_metrics;
    orvia::engine2d::Rect32 m_rcRow;
};
