#pragma once

// IDroppedFontStyles: the font and effects of a font style dragged out of a
// browser window, as a drop target outside the browser takes them (the
// "2D Font" page's sample): an RGB style's bitmap font is read from the
// database of the window the style came from and registered.
//
// Implemented by: the asset browser's window list, installed at start-up.
// Without it a dropped style gives its font and effects as they are stored.

#include "core/types/FontRecords.h"

class EFFPAR;

namespace orvia::assetdb {
struct FontStyleRecord;
}

namespace orvia::ui {

class IDroppedFontStyles
{
public:
    virtual ~IDroppedFontStyles() = default;
    // False when the style is in no open browser window.
    virtual bool FontOfDroppedStyle(const assetdb::FontStyleRecord& style, LogFontA* font, EFFPAR* effects) = 0;
};

} // namespace orvia::ui
