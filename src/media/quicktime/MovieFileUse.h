#pragma once

// Two small operations of the QuickTime movie export.
//
// IsFileInUse: whether a file cannot be had to oneself right now: true
// while any other descriptor (of this or another process) holds it open,
// and for a file that is missing, unreadable, not a regular file or not
// the user's own. Linux form: a write lease (F_SETLEASE) on a descriptor of
// its own, which the kernel grants only while no other descriptor holds the
// file; the lease and the descriptor are let go at once.
//
// ConvertToLengthPrefixed: a zero-terminated text in place as a
// length-prefixed one (byte 0 the count n, bytes 1 to n the characters,
// byte n + 1 a zero), as QuickTime takes file names. A text of more than
// 254 characters, or one without its zero inside the buffer, or a buffer
// too small for the result, is refused and reported; the buffer stays as
// it was.
//
// Any thread; no lock.

#include <cstddef>
#include <string>

namespace orvia::qt {

inline constexpr size_t kLengthPrefixedMaxCharacters = 254;

bool IsFileInUse(const std::string& path);
bool IsFileInUse(const std::u16string& path);

bool ConvertToLengthPrefixed(char* buffer, size_t capacity);

} // namespace orvia::qt
