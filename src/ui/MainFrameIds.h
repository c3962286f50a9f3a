#pragma once

// The main frame's numbers: the status-bar panes (by command id) with their
// default texts and widths, the text colours of the status texts, the mode
// and tool commands and the tool-bar window ids.

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::ui {

// Status-bar panes.
inline constexpr uint32_t kPaneMessage = 0;
inline constexpr uint32_t kPaneVersion = 33026;
inline constexpr uint32_t kPaneMacro = 59144;
inline constexpr uint32_t kPanePosition = 32867;
inline constexpr uint32_t kPaneRemote = 59143;
inline constexpr uint32_t kPaneTransition = 33151;
inline constexpr uint32_t kPaneColor = 33210;
inline constexpr uint32_t kPaneLock = 33211;
inline constexpr uint32_t kPaneCaps = 59137;
inline constexpr uint32_t kPaneNum = 59138;
inline constexpr uint32_t kPaneOverstrike = 59140;
inline constexpr uint32_t kPanePerformance1 = 32868;
inline constexpr uint32_t kPanePerformance2 = 32880;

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

// Mode and tool commands.
inline constexpr uint32_t kCmdCGMode = 32876;
inline constexpr uint32_t kCmdObjectMode = 32948;
inline constexpr uint32_t kCmdTranslate = 32928; // .. 32931 Center
inline constexpr uint32_t kCmdCoordinateView = 41206;
inline constexpr uint32_t kCmdCoordinateLocal = 41207;
inline constexpr uint32_t kCmdCoordinateButton = 41204;
inline constexpr uint32_t kCmdTogglePlayoutMode = 40048;
inline constexpr uint32_t kCmdComposePassword = 41121; // "Set Compose Password"
inline constexpr uint32_t kCmdMoreInfo = 33517;        // the information dialog
inline constexpr uint32_t kCmdGlobalKeyframes = 1390;  // edits shift or scale all keys of an attribute
inline constexpr uint32_t kCmdVLConfiguration = 33147; // "Vexlan Configuration"
inline constexpr uint32_t kCmdGlobalGpis = 33501;      // "&Global GPIs"
inline constexpr uint32_t kCmdNetworkSettings = 33525; // "Network Settings for Conditional Transitions"
inline constexpr uint32_t kCmdAppExit = 57665;     // Exit: the window closes as by its close box
inline constexpr uint32_t kCmdFullScreen = 32863;   // the full-screen switch
// The interactive-TV event window's item: without the HTML browser feature
// (its subsystem) it leaves its menu, and a button of it is disabled.
inline constexpr uint32_t kCmdItvEventWindow = 33337;
inline constexpr uint32_t kCmdOverstrike = 32866;   // the Insert key: insert or overstrike
inline constexpr uint32_t kCmdShortcutKeys = 33518;    // "Setup Shortcut Keys\nKeyboard Shortcut Config"

// Tool-bar window ids.
inline constexpr uint32_t kBarStandard = 59392;
inline constexpr uint32_t kBarTools = 33074;
inline constexpr uint32_t kBarAlignment = 33076;
inline constexpr uint32_t kBarTransform = 33079;
inline constexpr uint32_t kBarFrameBuffer = 33111;
inline constexpr uint32_t kBarHtml = 33438;
inline constexpr uint32_t kBarPlayoutMode = 694;

} // namespace orvia::ui
