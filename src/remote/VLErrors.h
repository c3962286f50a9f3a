#pragma once

// The remote protocol's error codes and their texts. A code travels as
// "0000%x" followed by CR LF; 0 means success and is answered "*".

#include <cstdint>

namespace orvia::vexlan {

inline constexpr int32_t kFileNotFound = 0x200B;
inline constexpr int32_t kIllegalFilename = 0x200C;
inline constexpr int32_t kFileExists = 0x2011;
inline constexpr int32_t kBadChecksum = 0x400B;
inline constexpr int32_t kDirectoryNotFound = 0x40B2;
inline constexpr int32_t kMessageNotFound = 0x40B3;
inline constexpr int32_t kNotTemplateData = 0x412C;
inline constexpr int32_t kFieldNotValid = 0x412E;
inline constexpr int32_t kBadAttribute = 0x412F;
inline constexpr int32_t kTooMuchData = 0x4130;
inline constexpr int32_t kWrongFieldCount = 0x4131;
inline constexpr int32_t kNotTerminated = 0x4190;
inline constexpr int32_t kBadFormat = 0x4191;
inline constexpr int32_t kInvalidOperation = 0x4192;
inline constexpr int32_t kBadMachineId = 0x4193;
inline constexpr int32_t kBadUserId = 0x41C2;
inline constexpr int32_t kFrameBufferNotFound = 0x41C4;
inline constexpr int32_t kBadFrameBufferId = 0x41C5;
inline constexpr int32_t kTimedOut = 0x41CD;
inline constexpr int32_t kBadDisplayFlag = 0x41D0;
inline constexpr int32_t kBitmapFailed = 0x41D2;
inline constexpr int32_t kBitmapNotFound = 0x41D3;
inline constexpr int32_t kBadFieldNumber = 0x41D4;
inline constexpr int32_t kMissingMacroCode = 0x41D5;
inline constexpr int32_t kMacroSyntax = 0x41D6;
inline constexpr int32_t kMacroDuplicate = 0x41D7;
inline constexpr int32_t kMacroBusy = 0x41D8;
inline constexpr int32_t kMacroRecording = 0x41D9;
inline constexpr int32_t kMacroInvalidItem = 0x41DA;
inline constexpr int32_t kMacroInvalidFile = 0x41DB;
inline constexpr int32_t kMacroAborted = 0x41DC;
inline constexpr int32_t kAnimating = 0x8011; // not a command id
// The main window (or the frame-buffer manager) is not there.
inline constexpr int32_t kNoMainWindow = 105;

// The text of an error code; "Unknown" for a code without one.
const char* ErrorText(int32_t code);

} // namespace orvia::vexlan
