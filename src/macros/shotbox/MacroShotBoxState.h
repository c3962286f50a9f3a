#pragma once

// The shot box's entry points for the rest of the program: its layout
// saved into and restored from the settings key "Macros\Shot Box", the
// question whether the program may close, and saving every macro into one
// file. Each works on the program's shot box (Service<CMacroShotBox>).

#include <QString>

#include <cstdint>

namespace orvia::macros {

inline constexpr const char* kShotBoxStateKey = "Macros\\Shot Box";

// Sets the macro host's closing flag to `closing`; writes the shot box's
// layout, or "Visible" 0 without one. True when it was written.
bool SaveShotBoxState(bool closing);
// Reads the layout into the shot box (hidden when that fails). False only
// when the key cannot be made.
bool RestoreShotBoxState();
// Asks about unsaved macros (true: the program may close; true without a
// shot box).
bool QueryCloseMacros();
// Every macro saved into the file: kMacroNotFound without a shot box.
int32_t SaveAllMacrosTo(const QString& path);

} // namespace orvia::macros
