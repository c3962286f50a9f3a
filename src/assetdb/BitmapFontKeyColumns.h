#pragma once

// The key columns of the older bitmap-font tables, one text column per
// character code: BitmapFontsLow holds codes 0 to 127, BitmapFontsHigh 128
// to 255 ("Key128" ...), BitmapFonts the printable codes 32 to 126. The
// names are the stored ones, as they stand ("KeyLeftBrace" is '[',
// "KeyApostrophe" is '`').

#include <QString>

#include <vector>

namespace orvia::assetdb {

inline constexpr int kLowKeyCount = 128;
inline constexpr int kFirstPrintableKey = 32;
inline constexpr int kPrintableKeyCount = 95;

// The column name of one character code (0 to 255).
QString BitmapFontKeyColumn(int code);
// The names of `count` codes from `first` on.
std::vector<QString> BitmapFontKeyColumns(int first, int count);

} // namespace orvia::assetdb
