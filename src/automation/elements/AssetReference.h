#pragma once

// The file a client's reference names, as the LoadFromURL members take it:
// a reference to a value is followed, only text is taken, text that does
// not begin with "GUID://" (in any case) is the path itself, and a
// "GUID://" reference names an asset of the asset browser's database,
// resolved through it (false when it does not resolve).

#include <QString>

namespace orvia {
class Variant;
}

namespace orvia::automation {

// False for anything but text and for a reference that does not resolve.
bool ResolveAssetReference(const Variant& reference, QString* path);

} // namespace orvia::automation
