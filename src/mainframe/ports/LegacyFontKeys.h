#pragma once

// ILegacyFontKeys: the legacy font slots as the font keys reach them. A
// font key ("Alt + 1" to "Alt + 8" for slots 0 to 7, "Alt + Shift + 1" to
// "Alt + Shift + 8" for 8 to 15) that no font style of the browser answers
// applies the legacy font of its slot to the canvas's text windows.
//
// Implemented by: orvia::assetbrowser::CVaranoxFontSlots
// (assetbrowser/legacy/VaranoxFontSlots.h), installed at start-up.

#include <QString>

namespace orvia {

class ILegacyFontKeys
{
public:
    virtual ~ILegacyFontKeys() = default;
    // False for a text that names no slot or a slot without a font file.
    virtual bool SelectSlotByHotKey(const QString& hotKey) = 0;
};

} // namespace orvia
