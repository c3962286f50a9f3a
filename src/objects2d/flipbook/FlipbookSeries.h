#pragma once

// A flipbook's numbered series of image files, named by its first and last
// file ("/clips/a0001.tga" to "/clips/a0120.tga"): every file is folder +
// base + number + "." + extension, all in one folder, with one extension and
// one name length, so the number has a fixed width with its leading zeros.
// The number is the trailing run of digits of the name before the extension
// (none counts as 0). The Flipbook Region dialog, the canvas view's flipbook
// commands and scripts' flipbooks all take a series by these rules, each
// refusal with the operator's message; names are compared exactly, as the
// file system compares them.

#include <QString>

#include <cstdint>

namespace orvia {

struct FlipbookSeries
{
    // The most files a series may hold, and the widest number it may have.
    static constexpr int32_t kMaxPages = 100000;
    static constexpr int32_t kMaxDigits = 9;

    QString folder;    // with its trailing separator
    QString prefix;    // folder and base name up to the number
    QString extension; // without the dot
    int32_t first = 0;
    int32_t last = 0;
    int32_t width = 0; // digits of each number

    // The series of two names; false with the reason in `reason` (when
    // given) for a pair the rules refuse. `series` may be null.
    static bool Parse(const QString& firstFile, const QString& lastFile, FlipbookSeries* series,
                      QString* reason = nullptr);

    // Where the trailing digits of `text` begin: its length when it does not
    // end in a digit, 0 when it is empty or all digits.
    static qsizetype FindTrailingDigits(const QString& text);

    // The folder and base name of a file: the path without its extension and
    // its trailing digits ("/clips/a" of "/clips/a0001.tga").
    static QString PrefixOf(const QString& file);
    // Where the number of a file's name begins in its path, and its digits.
    static qsizetype NumberStart(const QString& file, qsizetype* digits);

    // The highest-numbered file of the first file's folder with its base name
    // and extension (the first file itself left out); empty when there is none.
    static QString FindLastFile(const QString& firstFile);

    // The base name without its folder ("a").
    QString BaseName() const { return prefix.mid(folder.size()); }
    int32_t ImageCount() const { return last - first + 1; }
};

} // namespace orvia
