#pragma once

// InitDefaultTextStyle: the default text style of new text ("Arial", weight
// 400, white face): the canvas document, the style document, the asset
// browser's font records, text windows and the automation font proxies all
// start from it. A canvas wider than kDefaultStyleNarrowWidth pixels gets the
// larger height and the wider first edge.

#include "text/engine2d/EngineTypes.h"

class EFFPAR;

namespace orvia::engine2d {

inline constexpr int32_t kDefaultStyleNarrowWidth = 800;
inline constexpr int32_t kDefaultStyleNarrowHeight = 50;
inline constexpr int32_t kDefaultStyleWideHeight = 125;
inline constexpr int32_t kDefaultStyleNarrowEdge = 5;
inline constexpr int32_t kDefaultStyleWideEdge = 14;

// Fills both records for a canvas `width` pixels wide (0: unknown, narrow).
// Every effects byte starts at zero; the space width is the advance of the
// space character of the font as the glyph cache draws it, left as it was
// when no font can be opened. Either pointer may be null.
void InitDefaultTextStyle(LOGFONTA* font, EFFPAR* effects, int32_t width);

} // namespace orvia::engine2d
