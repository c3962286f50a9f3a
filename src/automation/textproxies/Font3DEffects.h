#pragma once

// C3DFontEffects: the font-effect record of 3D text: the 2D effect record
// (EFFPAR) followed by the extrusion and bevel settings, the 3D spacing and
// the borders with their key-framed parameters (CEdgeParamStore). The change
// mask says which 3D settings a font object changed, so that applying it to
// a template changes only those.
//
// Copied by value, borders and their keys included.

#include "scene/primitive/EdgeParamStore.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>
#include <memory>

struct C3DFontEffects
{
    // Bits of the change mask.
    static constexpr uint32_t kChangedDepth = 1;
    static constexpr uint32_t kChangedBevelDepth = 2;
    static constexpr uint32_t kChangedSmoothness = 4;
    static constexpr uint32_t kChangedBevelType = 8;
    static constexpr uint32_t kChangedBevelMode = 16;
    static constexpr uint32_t kChangedFace = 32;
    // The borders say what a template's edge effects become (a template's
    // own format carries them, a border count set makes them).
    static constexpr uint32_t kChangedBorders = 64;

    C3DFontEffects() = default;
    explicit C3DFontEffects(const EFFPAR& base) : effects(base) {}
    C3DFontEffects(const C3DFontEffects& other);
    C3DFontEffects& operator=(const C3DFontEffects& other);

    EFFPAR effects;
    uint32_t changeMask = 0;
    double characterDepth = 0.0;
    double bevelDepth = 0.0;
    int32_t curveSmoothness = 0;
    int32_t bevelType = 0;
    int32_t bevelMode = 0;
    double leading = 0.0;
    double kerning = 0.0;
    double spacing = 0.0;
    // The borders: one entry per border, each with its transitions' keys.
    std::unique_ptr<CEdgeParamStore> borders = std::make_unique<CEdgeParamStore>();
};
