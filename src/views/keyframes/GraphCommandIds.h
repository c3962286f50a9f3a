#pragma once

// The command ids of the keyframe graph's own context menus.

#include "document/commands/CommandIds.h"

#include <cstdint>

namespace orvia::keyframes {

inline constexpr uint32_t kCmdGraphBackgroundColour = cmd::ID_CHANGE_BACKGROUND;
inline constexpr uint32_t kCmdGraphShowGrid = 32901;
inline constexpr uint32_t kCmdGraphLockTangent = 32985;
inline constexpr uint32_t kCmdGraphBreakTangent = 32986;
inline constexpr uint32_t kCmdGraphLinear = 32940;
inline constexpr uint32_t kCmdGraphSpline = 32941;
inline constexpr uint32_t kCmdGraphJump = 32942;
inline constexpr uint32_t kCmdGraphEase = 33277;
inline constexpr uint32_t kCmdGraphCopyKeyValue = 32936;
inline constexpr uint32_t kCmdGraphCopyKeyTrack = cmd::ID_COPY_TIMELINE;
inline constexpr uint32_t kCmdGraphAddKey = 32938;
inline constexpr uint32_t kCmdGraphDeleteKey = 33251;

} // namespace orvia::keyframes
