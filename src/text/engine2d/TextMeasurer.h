#pragma once

// TextMeasurer: the engine's font metrics, from the process's glyph font
// cache (Fontconfig matching, HarfBuzz metrics). A logical font becomes a
// face and a pixel size: a negative lfHeight is the em height in pixels, a
// positive one the cell height (ascender + descender), 0 the default cell
// height of 50. lfWidth, when set, stretches to that average width (half an
// em counts as the normal width), and the effects' aspect multiplies it.
//
// Characters are measured one by one with their nominal glyph; a face without
// the character hands it to a fallback face that has it. Results are cached
// per measurer; a measurer belongs to one engine window and is not locked.

#include "text/engine2d/EFFPAR.h"
#include "text/engine2d/EngineTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CGlyphFontCache;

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
    };

    // The process's cache when none is given.
    explicit TextMeasurer(CGlyphFontCache* cache = nullptr);
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    const FontMetrics& Metrics(const LOGFONTA& font, const EFFPAR& effects);
    // A character of the font: spaces take the effects' space width when it is
    // set, and every character adds the effects' kerning to its advance.
    CharMetrics Measure(char32_t code, const LOGFONTA& font, const EFFPAR& effects);

    CGlyphFontCache& Cache() { return *m_cache; }
    // A face this measurer measured with, by its id (null when it has not).
    std::shared_ptr<FontFace> FaceById(int32_t id) const;

private:
    struct CharKey
    {
        std::string font;   // the font key of Metrics
        char32_t code;
        bool operator==(const CharKey&) const = default;
    };
    struct CharKeyHash
    {
        size_t operator()(const CharKey& k) const;
    };

    static std::string FontKey(const LOGFONTA& font, const EFFPAR& effects);
    CharMetrics MeasureGlyph(char32_t code, const LOGFONTA& font, const FontMetrics& metrics);

    CGlyphFontCache* m_cache;
    std::unordered_map<std::string, FontMetrics> m_fonts;
    std::unordered_map<CharKey, CharMetrics, CharKeyHash> m_chars;
    std::unordered_map<int32_t, std::shared_ptr<FontFace>> m_faces;
};

// Whether a code counts as white space for the engine (no glyph is drawn).
bool IsSpaceCode(char32_t code);

} // namespace orvia::engine2d
