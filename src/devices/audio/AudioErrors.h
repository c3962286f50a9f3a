#pragma once

// The audio device's error codes, numbered as the multimedia control codes
// that stored answers and callers compare with, and their texts.

#include <QString>

#include <cstdint>

namespace orvia::devices {

inline constexpr int32_t kAudioOk = 0;
// The wave output cannot be opened.
inline constexpr int32_t kAudioCannotOpenOutput = 266;
// The file is no sound this device plays.
inline constexpr int32_t kAudioUnsupportedFile = 274;
inline constexpr int32_t kAudioFileNotFound = 275;
// No file is open.
inline constexpr int32_t kAudioDeviceNotReady = 276;
// The output failed while it played.
inline constexpr int32_t kAudioOutputFailed = 277;

// Empty for 0 and for a code without a text.
QString AudioErrorText(int32_t code);

} // namespace orvia::devices
