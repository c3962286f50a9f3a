#pragma once

// The log lines of network transitions: channel "Network Transitions",
// formatted and written only while logging is on ("ENABLE LOGGING"). Texts
// from peers go in only as arguments, never as the format.

#include <cstdint>

namespace orvia::transitions {

inline constexpr const char* kNetworkLogChannel = "Network Transitions";
// Levels the lines are written at.
inline constexpr int32_t kNetworkTraceLevel = 1;
inline constexpr int32_t kNetworkNoticeLevel = 3;
inline constexpr int32_t kNetworkErrorLevel = 7;
inline constexpr int32_t kNetworkSceneLevel = 15;

bool NetworkLogging();
void NetworkLog(int32_t level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace orvia::transitions
