#pragma once

// The font hints the font tools (the font bar, the TrueType preview) send
// the canvas document: the space width of its current font, measured
// through the glyph font cache and announced (code 12, kind 4) only when it
// differs from the width the document stored last, and the bitmap-font
// pointer of its current effects cleared before every change.

#include "text/engine2d/EngineTypes.h"

#include <cstdint>

class CTimelineDoc;

namespace orvia::ui {

// The width of the space character of `font` at its height, in pixels; 0
// when the face cannot be found.
int32_t CanvasFontSpaceWidth(const LOGFONTA& font);
// Measures the document's current font; a new width is stored and sent as
// hint 0x4000C. True when it was sent.
bool AnnounceCanvasSpaceWidth(CTimelineDoc& document);
// The document's current effects lose their bitmap font.
void ClearCanvasBitmapFont(CTimelineDoc& document);

} // namespace orvia::ui
