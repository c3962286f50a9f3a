#pragma once

// How automation values set up a plug-in's texture source, shared by the
// root object's texture-source members and the plug-in object's: the three
// integers of a new source, an input's texture names and one property by
// name ("MaxTextures", the flags "FlipV", "FlipH", "FlipVToggle",
// "FlipHToggle", "ForceRefresh", "SingleRefresh", and "DisplayName", letter
// case aside).

#include "automation/ports/PluginTextureSources.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvia {
class Variant;
}

namespace orvia::automation {

// The integers of a one-dimensional array of 32-bit integers; -1 for each
// one it does not give.
std::array<int32_t, 3> TextureSourceIntegers(const Variant& parameters);
// The input's texture names replaced by the non-empty texts of `names` (a
// text or an array of texts); a value of another kind raises its
// conversion error.
void SetTextureSourceInputNames(IPluginTextureSource& source, const QString& input, const Variant& names);
// One property set; false for a name the source does not know or a value
// that cannot be taken.
bool SetTextureSourcePropertyByName(IPluginTextureSource& source, const QString& property, const Variant& value);

} // namespace orvia::automation
