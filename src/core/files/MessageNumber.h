#pragma once

// MessageNumberFromPath: the message number a stored message's file name
// spells. Messages are kept as numbered files ("%08d" and the message
// extension), so the file name without its folder and extension, read as a
// decimal number, is the message's number: "C:\Messages\00000042.orv" and
// "/m/42" give 42. -1 for an empty path, a name that is not all digits
// ("Intro.orv") and a number above 2147483647 (it would not fit). The
// extension plays no part. Folders end at "/", "\" or a drive's ":".

#include <QString>

#include <cstdint>

namespace orvia {

int32_t MessageNumberFromPath(const QString& path);

} // namespace orvia
