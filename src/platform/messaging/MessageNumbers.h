#pragma once

// Message numbers. Every message keeps one fixed number, so that log lines,
// scripts and plug-ins that quote a number match: private messages of one
// receiver are WM_USER + n, application-wide ones WM_APP + n, and names
// registered at run time get numbers from 0xC000 up.

#include <cstdint>
#include <string_view>

namespace orvia {

inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_APP = 0x8000;

// The range handed out by RegisterMessage.
inline constexpr uint32_t kFirstRegisteredMessage = 0xC000;
inline constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

// The process-wide number of a named message: the same name (compared without
// regard to ASCII letter case) gives the same number for the life of the
// process. 0 for an empty name or when the range is used up (logged).
uint32_t RegisterMessage(std::string_view name);

} // namespace orvia
