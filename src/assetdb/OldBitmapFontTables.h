#pragma once

// The older forms of the RGB bitmap fonts' characters, brought into the
// present one-row-per-character table (BitmapFontTable) when a database is
// first connected: the oldest table "BitmapFonts" (one row per font,
// characters 32 to 126) becomes a "BitmapFontsLow" row (0 to 127) with an
// empty "BitmapFontsHigh" row (128 to 255) of the same ID; a character
// table made just now is filled from the low and high rows.

#include <QString>

namespace orvia::assetdb {

class CBrowserDatabase;

// What the check saw before it made any table.
struct OldBitmapFontTablesSeen
{
    bool lowTable = false;
    bool characterTable = false;
};

OldBitmapFontTablesSeen SeeOldBitmapFontTables(CBrowserDatabase& database);
// Runs after the character table exists; false with `error` set when a
// statement failed (what was converted stays).
bool ConvertOldBitmapFontTables(CBrowserDatabase& database, const OldBitmapFontTablesSeen& seen, QString* error);

} // namespace orvia::assetdb
