#pragma once

// Whether a font style can be drawn here: an RGB bitmap font style always
// can; any other needs its typeface among the installed font families
// (compared without regard to letter case).

#include "assetdb/BrowserRecords.h"

#include <QStringList>

#include <vector>

namespace orvia::assetdb {

FontAvailabilityState FontAvailability(const FontStyleRecord& style, const QStringList& families);
// Marks every style of a list against the installed families (read once).
void MarkFontAvailability(std::vector<FontStyleRecord>* styles);

} // namespace orvia::assetdb
