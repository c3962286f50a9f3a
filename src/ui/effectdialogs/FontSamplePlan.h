#pragma once

// FontSamplePlan: the sizes a font sample is drawn at, worked out before any
// glyph is drawn, so that the sample of any font fits its control.
//
// h is the logical font's height (its magnitude; 50 when it is 0). The sample
// is drawn at height h, or at the area's height when the area is lower than
// h (the font is then made again at that height: "fitted"). The ratio is the
// drawn height over h + internal leading + descent, with the metrics of the
// font at h.
//
// The edges' reach is measured from the record: the sizes of the edges in use
// added in order, the total multiplied by |sin(angle - 90 degrees)| at each
// edge that is moved along an angle (drop shadows and offsets). A font drawn
// larger than 70 pixels keeps its edges in proportion: each edge's size and
// blur are multiplied by 70 / h x ratio (halves rounded up). An edge of a
// kind the sample cannot draw leaves the sample empty.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>

struct FontSamplePlan
{
    // The height used for a font of height 0.
    static constexpr int32_t kZeroHeight = 50;
    // The height above which edges are scaled.
    static constexpr int32_t kReferenceHeight = 70;
    // The marker drawn above the baseline, at this height times the ratio.
    static constexpr int32_t kMarkerHeight = 50;
    // An underlined sample stands this much higher.
    static constexpr int32_t kUnderlineLift = 15;

    // The font's metrics at some height, pixels.
    struct Metrics
    {
        int32_t internalLeading = 0;
        int32_t descent = 0;
    };

    int32_t h = kZeroHeight;       // the font's height
    int32_t height = kZeroHeight;  // the height drawn at
    double ratio = 0.0;
    double scale = 1.0;            // a thumbnail's 70 / h
    bool fitted = false;
    bool drawable = true;          // false: an edge kind the sample cannot draw
    int32_t edgeTotal = 0;
    int32_t baseline = 0;          // pixels from the area's top
    int32_t upperMarker = 0;       // pixels from the area's top
    EFFPAR effects;                // the record with its edges scaled

    // The height the font is measured at first: its own, 50 for 0.
    static int32_t HeightOf(const LOGFONTA& font);
    // The plan for `font` in an area `areaHeight` pixels high; `atH` the
    // font's metrics at HeightOf.
    // In double-byte mode (the letters of a Chinese, Japanese or Korean
    // font) the font is fitted to half the area when the area is lower than
    // 2h.
    // A thumbnail (the browser's) draws every font at 70 pixels, fitted to
    // a lower area, its marker at the font's scale (70 / h).
    static FontSamplePlan Make(const LOGFONTA& font, const EFFPAR& effects, int32_t areaHeight, const Metrics& atH,
                               bool doubleByte = false, bool thumbnail = false);

    // The edges' reach and whether the sample can draw them.
    static int32_t EdgeTotal(const EFFPAR& effects, bool* drawable);
    // The logical font to draw with: the font at the planned height (the
    // sign of its height kept, so that cell and em heights stay what they were).
    LOGFONTA DrawnFont(const LOGFONTA& font) const;

};
