#pragma once

// The main frame's private messages (WM_USER + n, given here as n) and menu
// commands that the remote commands and the recall keypad send through
// IRemoteMainFrame, under the numbers logs and scripts quote.

#include <cstdint>

namespace orvia::vexlan {

// Private messages.
inline constexpr uint32_t kQueryMessage = 159;
inline constexpr uint32_t kSelectMessage = 163;
inline constexpr uint32_t kStopMessage = 164;
inline constexpr uint32_t kLoadByNumberMessage = 168;
inline constexpr uint32_t kReadByNumberMessage = 169;
inline constexpr uint32_t kAirMessage = 171;
inline constexpr uint32_t kOnAirQuery = 215;
inline constexpr uint32_t kTimeMessage = 218;
inline constexpr uint32_t kLoadedQuery = 573;
inline constexpr uint32_t kLoadResultQuery = 574;
inline constexpr uint32_t kUnloadMessage = 575;
inline constexpr uint32_t kClearMessage = 576;
inline constexpr uint32_t kReadyQuery = 577;
inline constexpr uint32_t kPreviewPairMessage = 579;
inline constexpr uint32_t kSaveLoadMessage = 580;
inline constexpr uint32_t kRemoteBusyMessage = 581;
inline constexpr uint32_t kEmulatedKeyMessage = 611;

// Menu commands.
inline constexpr uint32_t kTransferCommand = 1543;   // "Transfer scene to output"
inline constexpr uint32_t kSwapCommand = 1659;       // "Swap output"
inline constexpr uint32_t kAirOffCommand = 33271;
inline constexpr uint32_t kCutCommand = 40052;
inline constexpr uint32_t kAlternateTakeCommand = 41016;
inline constexpr uint32_t kClearCommand = 41147;

} // namespace orvia::vexlan
