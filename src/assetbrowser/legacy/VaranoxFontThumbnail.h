#pragma once

// The picture of a legacy font slot in the browser: a sample of the font
// drawn in its own glyphs, black on white, scaled (pixel for pixel, never
// smoothed) to fit a square of the given side. The sample is the font's
// name; the characters the font has no glyph for are left out, and a name
// of which none can be drawn gives the font's first glyphs instead. A font
// without a drawable glyph gives a null image.

#include <QImage>

#include <cstdint>

namespace orvia::legacy {
struct VnxFontData;
}

namespace orvia::assetbrowser {

QImage RenderVaranoxFontThumbnail(const legacy::VnxFontData& font, int32_t side);

} // namespace orvia::assetbrowser
