#pragma once

// A flipbook's numbered series of image files, as a script names it by its
// first and last file ("logo0001.png", "logo0120.png"). The two names must
// lie in the same folder, have the same extension and the same length, and
// share everything up to their trailing digits; the last number must be
// larger than the first, and the series may hold at most kMaxPages files.

#include <QString>

#include <cstdint>

namespace orvia::automation {

struct FlipbookSeries
{
    static constexpr int32_t kMaxPages = 100000;
    static constexpr int32_t kMaxDigits = 9;

    QString prefix;    // folder and name up to the number
    QString extension; // without the dot; may be empty
    int32_t first = 0;
    int32_t last = 0;
    int32_t width = 0; // digits of each number, leading zeros kept

    // Fills `series` from the two names; false for any name pair the rules refuse.
    static bool Parse(const QString& firstFile, const QString& lastFile, FlipbookSeries* series);
};

} // namespace orvia::automation
