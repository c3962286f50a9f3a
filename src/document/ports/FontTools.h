#pragma once

// IFontTools: the main frame's font bar as the canvas document fills it: the
// current text style (font, effect block with its face and edge colours or
// ramps, and style number) that the document picked up from the selected
// object. The bar finds the colours in its own palette and anchors (or takes
// them into its last slot) and refreshes its controls.
//
// A service; without it (no font bar) the document only keeps the style.
//
// Implemented by: orvia::ui::CFontDlgBar (ui/FontDlgBar.h), the main window's font bar

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>

namespace orvia {

class IFontTools
{
public:
    virtual ~IFontTools() = default;

    virtual void ShowTextStyle(const LOGFONTA& font, const EFFPAR& effects, int32_t styleNumber) = 0;
    // The swatch `item` (1..16) of the face (`component` 0) or edge (1)
    // palette shows its palette entry again after the entry changed.
    virtual void RefreshColourSlot(int32_t component, int32_t item)
    {
        (void)component;
        (void)item;
    }
    // Only the colours of a style (the face and edge colours or ramps) into
    // the bar; the face, size and styles shown stay.
    virtual void ShowStyleColours(const EFFPAR& effects) { (void)effects; }
    // Only the face name of a font into the bar (a legacy machine font or a
    // bitmap font, whose colours are its own).
    virtual void ShowFaceName(const LOGFONTA& font) { (void)font; }
};

} // namespace orvia
