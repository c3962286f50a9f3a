#pragma once

// The main frame's status-bar panes (by the ids of their texts,
// document/commands/CommandIds.def) with their default texts and widths, and
// the text colours of the status texts.

#include "document/commands/CommandIds.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::ui {

// Status-bar panes.
inline constexpr uint32_t kPaneMessage = 0;

// The eleven panes the main frame installs, in order.
const std::vector<uint32_t>& MainFramePanes();
QString DefaultPaneText(uint32_t id);
// 0 fitted, -1 stretches, else pixels.
int32_t DefaultPaneWidth(uint32_t id);

// Status-text colours (COLORREF, 0x00BBGGRR).
inline constexpr int32_t kColorDefault = -1;
inline constexpr int32_t kColorLightRed = 0x004040FF; // RGB(255, 64, 64)
inline constexpr int32_t kColorBlue = 0x00FF4040;     // RGB(64, 64, 255)
inline constexpr int32_t kColorGreen = 0x0000C000;    // RGB(0, 192, 0)
inline constexpr int32_t kColorRed = 0x000000FF;      // RGB(255, 0, 0)

} // namespace orvia::ui
