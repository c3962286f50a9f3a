#pragma once

// The canvas view's "Set up default effect.": the default-effects dialog
// (ports/DefaultEffectsDialog.h) on the view's current output; when the
// operator applies the choices, every output sets its default effects up
// and the current output's are kept as the "CutEffects" settings; while a
// macro is recorded, the current output's effect out and then its effect
// in are recorded as the script's default effects (type, duration, fade and
// direction; the texts as script string literals).

#include <cstdint>

class CMfcglView;

namespace orvia::views {

// 0 applied, 1 not applied, E_POINTER without a current output or its
// manager, E_INVALIDARG when its picture has no size to set effects up at.
int32_t SetupDefaultEffects(CMfcglView& view);
// The command's row in the view's command table.
void RunDefaultEffectsSetup(CMfcglView& view, uint32_t command);

} // namespace orvia::views
