#pragma once

// The display names under which clips name their device, and the tests on
// them. The names are compared byte for byte and case-sensitive: they are
// stored in clip records and messages, so their exact text is the format.

#include <cstdint>
#include <string>

namespace orvia::devices {

// The renderer board's decks; also the device of a name that matches nothing.
inline constexpr const char* kZarnDeviceName = "Zarn";
inline constexpr const char* kClipServerDeviceName = "Quelta DDR";
inline constexpr const char* kBoardPlayerDeviceName = "Matrox";
inline constexpr const char* kAudioDeviceName = "Audio Hardware";
// The HD board's embedded audio: the first character is the board digit,
// and the name ends in one blank.
inline constexpr const char* kEmbeddedAudioDeviceName = "1-SolvaneHD Embedded Audio ";

bool IsZarnDevice(const std::string& name);
bool IsClipServerDevice(const std::string& name);
bool IsBoardPlayerDevice(const std::string& name);
bool IsAudioHardwareDevice(const std::string& name);
// Any one-digit board prefix ("1-", "2-", ...) matches: only the text from
// the third character on is compared.
bool IsEmbeddedAudioDevice(const std::string& name);

// Clip flags (video 1, audio 2, loop 4) as a clip hands them to its device.
int32_t MakeClipFlags(bool audio, bool video, bool loop);

} // namespace orvia::devices
