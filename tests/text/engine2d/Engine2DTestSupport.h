#pragma once

// Helpers of the 2D text engine tests: fonts and effects of a given look, a
// window on the quiet shared font cache, and the text of its free rows.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia::test {

// A logical font of the face with an em height of `pixels`.
LOGFONTA FontOf(const char* face, int32_t pixels, bool bold = false);
// Effects with that face colour (RGB) and alpha.
EFFPAR EffectsOf(uint32_t rgb, uint8_t alpha = 255);
// A window of 640 x 200 client pixels on the shared font cache.
std::unique_ptr<CPelmar2dCGWnd> MakeWindow();
// The text of every free row, top to bottom.
std::vector<QString> RowTexts(CPelmar2dCGWnd& window);
// The stored record of a window.
std::vector<uint8_t> StoreWindow(CPelmar2dCGWnd& window);
// Loads a record into a window (exceptions pass).
void LoadWindow(CPelmar2dCGWnd& window, const std::vector<uint8_t>& bytes);

} // namespace orvia::test
