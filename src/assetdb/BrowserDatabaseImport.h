#pragma once

// Fills a browser data source from a desktop browser database file, table
// by table (Messages, FontStyles, BitmapFonts, BitmapFontsLow,
// BitmapFontsHigh, BitmapFontTable): every row is appended with every
// column both tables have but ID, SmallThumbnailBitmap and upsize_ts; the
// destination gives new IDs. A table after Messages that the file lacks or
// whose rows cannot be appended is left and the import goes on; a
// destination without one of the tables, and any trouble with Messages,
// ends the import with the database's text. Rows already appended stay.

#include <QString>

namespace orvia::assetdb {

// False with `error` empty when the source does not connect or the file
// does not open.
bool ImportDesktopBrowserDatabase(const QString& path, const QString& dataSource, QString* error);

} // namespace orvia::assetdb
