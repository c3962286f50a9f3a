#pragma once

// TextMeasurer: the engine's font metrics, from the process's glyph font
// cache (Fontconfig matching, HarfBuzz metrics). A logical font becomes a
// face and a pixel size: a negative lfHeight is the em height in pixels, a
// positive one the cell height (ascender + descender), 0 the default cell
// height of 50. lfWidth, when set, stretches to that average width (half an
// em counts as the normal width), and the effects' aspect multiplies it.
//
// Characters are measured one by one with their nominal glyph (Measure), or
// as a run shaped by HarfBuzz (ShapeRun): the font's kerning pairs, ligatures,
// contextual forms and mark placement, left to right or right to left. A face
// without the character hands it to a fallback face that has it. Results are
// cached per measurer (shaped runs up to kMaxShapedRuns, then the cache starts
// again); a measurer belongs to one engine window and is not locked. A run
// enters the cache when it is shaped the second time (a fixed table of the
// runs seen once tells): a timer's ever new texts are shaped without making
// cache entries that would never be used again.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

class CGlyphFontCache;
struct hb_buffer_t;

namespace orvia {
class FontFace;
}

namespace orvia::engine2d {

class TextMeasurer
{
public:
    struct FontMetrics
    {
        std::shared_ptr<FontFace> face;   // null when no font at all could be opened
        double emPixels = 0.0;            // pixels per em
        double xScale = 1.0;              // horizontal stretch (width and aspect)
        int32_t ascent = 0;               // pixels above the baseline
        int32_t descent = 0;              // pixels below it
    };

    struct CharMetrics
    {
        float advance = 0.0f;     // pen advance in pixels (stretched)
        int32_t left = 0;         // glyph box, pixels from the pen, y up from the baseline
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t faceId = -1;      // the face that draws it; -1 no glyph (spaces, controls)
        uint32_t glyph = 0;
        float emPixels = 0.0f;    // size the glyph is drawn at
        float offsetX = 0.0f;     // shaping's move of the glyph from the pen (pixels, y up)
        float offsetY = 0.0f;
    };

    // The largest em a font is measured at (pixels): far above any output,
    // and small enough that a row's ascent, descent and leading add up
    // within 32 bits whatever height a damaged record asks for.
    static constexpr double kMaxEmPixels = 1 << 20;
    static constexpr size_t kMaxShapedRuns = 8192;
    static constexpr size_t kMaxRunLength = 4096;
    // Slots of the table of runs shaped once (a hash each).
    static constexpr size_t kSeenRunSlots = 1024;

    // The process's cache when none is given.
    explicit TextMeasurer(CGlyphFontCache* cache = nullptr);
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    const FontMetrics& Metrics(const LOGFONTA& font, const EFFPAR& effects);
    // A character of the font: spaces take the effects' space width when it is
    // set, and every character adds the effects' kerning to its advance.
    CharMetrics Measure(char32_t code, const LOGFONTA& font, const EFFPAR& effects);

    // The face that draws a character of the font: the font's own face, or a
    // fallback face when the font lacks it (white space and controls stay on
    // the font's face). Null when no font could be opened.
    std::shared_ptr<FontFace> FaceFor(char32_t code, const LOGFONTA& font, const EFFPAR& effects);
    // Shapes `codes` (at most kMaxRunLength; longer runs are shaped in
    // pieces) with `face` at the font's size, in logical order, right to left
    // when `rightToLeft`. One result per code, in logical order: the first
    // code of a cluster carries its glyph and the cluster's advance (with the
    // kerning pairs of the font); further codes of a cluster carry the
    // cluster's further glyphs, or no glyph and no advance. Spaces take the
    // effects' space width when it is set, and every code that advances adds
    // the effects' kerning.
    std::vector<CharMetrics> ShapeRun(const std::u32string& codes, const std::shared_ptr<FontFace>& face,
                                      const LOGFONTA& font, const EFFPAR& effects, bool rightToLeft);
    // The same into `out` (its buffer reused): a run shaped before allocates
    // nothing; one not shaped before adds its cache entry.
    void ShapeRun(const std::u32string& codes, const std::shared_ptr<FontFace>& face, const LOGFONTA& font,
                  const EFFPAR& effects, bool rightToLeft, std::vector<CharMetrics>& out);
    size_t ShapedRunCount() const { return m_runs.size(); }

    CGlyphFontCache& Cache() { return *m_cache; }
    // A face this measurer measured with, by its id (null when it has not).
    std::shared_ptr<FontFace> FaceById(int32_t id) const;

private:
    // The bytes that tell fonts apart: the logical font and the effects'
    // aspect. A value on the stack, so that a look-up allocates nothing (the
    // drawing threads look a font up for every glyph of every frame).
    struct FontKey
    {
        std::array<char, sizeof(LOGFONTA) + sizeof(double)> bytes{};
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash
    {
        size_t operator()(const FontKey& k) const;
    };
    struct CharKey
    {
        FontKey font;   // the font key of Metrics
        char32_t code;
        bool operator==(const CharKey&) const = default;
    };
    struct CharKeyHash
    {
        size_t operator()(const CharKey& k) const;
    };

    static FontKey KeyOf(const LOGFONTA& font, const EFFPAR& effects);
    CharMetrics MeasureGlyph(char32_t code, const LOGFONTA& font, const FontMetrics& metrics);
    // Fills the glyph box of `glyph` of `face` at the metrics' size.
    void FillGlyphBox(const std::shared_ptr<FontFace>& face, uint32_t glyph, const FontMetrics& metrics,
                      CharMetrics& c);
    // Appends the metrics of `count` codes to `out`.
    void ShapePiece(const char32_t* codes, size_t count, const std::shared_ptr<FontFace>& face,
                    const FontMetrics& metrics, bool rightToLeft, std::vector<CharMetrics>& out);

    CGlyphFontCache* m_cache;
    std::unordered_map<FontKey, FontMetrics, FontKeyHash> m_fonts;
    std::unordered_map<CharKey, CharMetrics, CharKeyHash> m_chars;
    std::unordered_map<int32_t, std::shared_ptr<FontFace>> m_faces;
    // Shaped runs by font key, face, direction and text (before the effects'
    // space width and kerning).
    std::unordered_map<std::string, std::vector<CharMetrics>> m_runs;
    hb_buffer_t* m_buffer = nullptr;
    std::array<uint64_t, kSeenRunSlots> m_seenRuns{};   // hashes of runs shaped once, by slot
    std::string m_runKey;                 // ShapeRun's look-up key, kept for its buffer
    std::vector<unsigned int> m_order;    // ShapePiece's glyphs in logical order
};

// Whether a code counts as white space for the engine (no glyph is drawn).
bool IsSpaceCode(char32_t code);

} // namespace orvia::engine2d
