#pragma once

// The program's numbered message texts (the texts ResErrorBox shows) and the
// bounded copy they are handed out with.
//
// CopyStringN(destination, size, source): copies characters until the end of
// `source` or until size - 1 are copied, always terminates `destination`, and
// answers how many characters it copied; a size below 1 writes nothing and
// answers 0.
//
// LoadResString(id, buffer, size): the text of `id` copied with CopyStringN
// (the empty text for an id without one); answers its copied length.
//
// MessageText(id): the text of `id`, or null when the program has none. The
// texts are printf formats of this program (constants); anything from
// outside goes into them as an argument.

#include <cstddef>
#include <cstdint>

namespace orvia {

inline constexpr int32_t kMsgInitializing = 10001;
inline constexpr int32_t kMsgUndocumentedError = 10100;
inline constexpr int32_t kMsgMacroInitFailed = 10101;
inline constexpr int32_t kMsgMacroInitFailedCode = 10102;
inline constexpr int32_t kMsgMacroEngineUnavailable = 10103;
inline constexpr int32_t kMsgMacroExecutionFailed = 10104;
inline constexpr int32_t kMsgMacroLoadFailed = 10105;
inline constexpr int32_t kMsgIoError = 10200;

int32_t CopyStringN(char* destination, int32_t size, const char* source);
int32_t LoadResString(int32_t id, char* buffer, int32_t size);
const char* MessageText(int32_t id);

} // namespace orvia
