#pragma once

// The values of the "CutEffects" settings key that the frame buffers' cut
// effects keep: "EFFECT IN" and "EFFECT OUT" (a kind name or "None", text)
// and, with the suffix " IN" or " OUT", "FRAMES" (0..1000), "PRIMARY" and
// "FADE" (0 or 1), "INTERP" (0..6), "EASELENGTH" (0..1000), "DIRECTION"
// (0..9), "ORIENTATION" (0 or 1) and "SIZE" (0..100), each a DWORD. A
// default-effect file imports only these.

#include "platform/registry/RegistryStore.h"

#include <QString>

namespace orvia {

// Whether `value` named `name` is one of those values, of its type and in
// its range; otherwise false with the reason in `reason`.
bool IsCutEffectSetting(const QString& name, const CRegistryStore::Value& value, QString* reason);

} // namespace orvia
