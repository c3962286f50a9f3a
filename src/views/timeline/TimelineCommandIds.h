#pragma once

// The command ids of the timeline window's own menus: the time slider's
// context menu, the transition tabs' menu and the timeline bar's buttons.

#include "document/commands/CommandIds.h"

#include <cstdint>

namespace orvia::timeline {

inline constexpr uint32_t kCmdModifyAnimationLength = orvia::cmd::ID_MODIFY_ANIMATION_LENGTH;
inline constexpr uint32_t kCmdZoomIn = 33472;
inline constexpr uint32_t kCmdZoomOut = 33473;
inline constexpr uint32_t kCmdResetZoom = 33487;
inline constexpr uint32_t kCmdZoom2x = 33504;
inline constexpr uint32_t kCmdZoom4x = 33505;
inline constexpr uint32_t kCmdZoom8x = 33506;
inline constexpr uint32_t kCmdZoomToAnimationLength = 41146;

inline constexpr uint32_t kCmdAddTransition = 41127;
inline constexpr uint32_t kCmdRenameTransition = 41128;
inline constexpr uint32_t kCmdRemoveTransition = 41134;
inline constexpr uint32_t kCmdShowLocalNodes = 41143;
inline constexpr uint32_t kCmdCopyTransition = 41180;
inline constexpr uint32_t kCmdTransitionPicker = 4486;
inline constexpr uint32_t kCmdFallbackTransition = 4487;

} // namespace orvia::timeline
