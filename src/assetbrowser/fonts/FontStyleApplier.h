#pragma once

// Applying a browser font style: the style's font and effects, with its RGB
// bitmap font registered in the process's bitmap-font map, go to the
// canvas's selected texts and become the font new text gets.

#include "assetdb/BrowserRecords.h"

#include <memory>

class BitmapFontRecord;
class EFFPAR;

namespace orvia::assetbrowser {

class CBrowserDoc;

// Loads the style's bitmap font and registers it: a mapped font of the same
// name or source takes the new characters and is answered; otherwise the
// new font is mapped. Null for a style without one.
std::shared_ptr<BitmapFontRecord> RegisterBitmapFont(CBrowserDoc& document, const assetdb::FontStyleRecord& style);

// The font and effects a style gives (its bitmap font attached and named).
void FontOfStyle(CBrowserDoc& document, const assetdb::FontStyleRecord& style, LogFontA* font, EFFPAR* effects);

// With `toDocuments` the canvas's selection and its current font take the
// style; answers the style's bitmap font (null: none).
std::shared_ptr<BitmapFontRecord> ApplyFontStyle(CBrowserDoc& document, const assetdb::FontStyleRecord& style,
                                                 bool toDocuments);

} // namespace orvia::assetbrowser
