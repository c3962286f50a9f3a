#pragma once

// Legacy machine fonts: the bitmap fonts of the older character generator
// that the legacy font table holds in its sixteen slots. Their font records
// carry the OEM character set with raster output precision, which no font
// of this system's own font lists has, so that the font pages tell them
// from the faces Fontconfig knows.
//
// IsVaranoxFont: whether a font record is such a legacy machine font.
// IsLegacyMachineFontLoaded: whether the table holds the named font: a name
// with "(" followed by a number and ")" addresses that slot (0 to 15), any
// other is compared, ignoring case, with the sixteen slot names. Without a
// table nothing is loaded.

#include "text/engine2d/EngineTypes.h"

#include <QString>

#include <cstdint>

namespace orvia {

class ILegacyFontTable;

inline constexpr uint8_t kLegacyMachineFontCharSet = 255;  // OEM_CHARSET
inline constexpr uint8_t kLegacyMachineFontPrecision = 6;  // OUT_RASTER_PRECIS

bool IsVaranoxFont(const LOGFONTA& font);
bool IsLegacyMachineFontLoaded(const ILegacyFontTable* table, const QString& name);

} // namespace orvia
