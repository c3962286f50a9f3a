#pragma once

// The kind of a file a read meets, taken from the file alone:
//   - a compound storage file is 0x3C00;
//   - a file that cannot be opened for reading, and anything but a regular
//     file (a folder: EISDIR; a FIFO or a device: EINVAL), is -1, one
//     shorter than four bytes -2 (`error` gets the system's error number, 0
//     for a short file);
//   - otherwise the first four bytes as a little-endian word: 0x4D27 when it
//     starts with ' and M, its high half when its low half is not 0, else
//     the whole word (a canvas message starts with its format version: 0).
// MessageNumberFromPath (core/files/MessageNumber.h) is here as well for
// the readers of message files.

#include "core/files/MessageNumber.h"

#include <QString>

#include <cstdint>

namespace orvia {

namespace filekind {
inline constexpr int32_t kCanvas = 0;
inline constexpr int32_t kMissing = -1;
inline constexpr int32_t kTooShort = -2;
inline constexpr int32_t kCompound = 0x3C00;
inline constexpr int32_t kMacro = 0x4D27;
inline constexpr int32_t kTemplateData = static_cast<int32_t>(0xC2020000u);
inline constexpr int32_t kTemplateData2 = static_cast<int32_t>(0xC2040000u);
inline constexpr int32_t kClockTimer = 0x1200;
inline constexpr int32_t kDefaultEffects = 0x4658;
inline constexpr int32_t kSceneManager = 0x29A;
inline constexpr int32_t kPlugin = 0x30A;
inline constexpr int32_t kSqueezeback = 0x43000000;
inline constexpr int32_t kVideoIo = 0x525;
inline constexpr int32_t kMultiEffect = 0x1234;
inline constexpr int32_t kZarnLeEffects = 0x42000000;
} // namespace filekind

int32_t GetMessageFileKind(const QString& path, int* error = nullptr);

} // namespace orvia
