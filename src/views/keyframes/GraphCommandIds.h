#pragma once

// The command ids of the keyframe graph's own context menus.

#include "document/commands/CommandIds.h"

#include <cstdint>

namespace orvia::keyframes {

inline constexpr uint32_t kCmdGraphBackgroundColour = cmd::ID_CHANGE_BACKGROUND;
inline constexpr uint32_t kCmdGraphShowGrid = 32901;
inline constexpr uint32_t kCmdGraphLockTangent = 32985;
inline constexpr uint32_t kCmdGraphBreakTangent = 32986;
inline constexpr uint32_t kCmdGraphLinear = cmd::ID_INTERPOLATION_LINEAR;
inline constexpr uint32_t kCmdGraphSpline = cmd::ID_INTERPOLATION_SPLINE;
inline constexpr uint32_t kCmdGraphJump = cmd::ID_INTERPOLATION_JUMP;
inline constexpr uint32_t kCmdGraphEase = cmd::ID_INTERPOLATION_EASE;
inline constexpr uint32_t kCmdGraphCopyKeyValue = cmd::ID_COPY_SELECTED_KEYFRAMES;
inline constexpr uint32_t kCmdGraphCopyKeyTrack = cmd::ID_COPY_TIMELINE;
inline constexpr uint32_t kCmdGraphAddKey = cmd::ID_ADD_KEYFRAME;
inline constexpr uint32_t kCmdGraphDeleteKey = cmd::ID_DELETE_KEYFRAMES;

} // namespace orvia::keyframes
