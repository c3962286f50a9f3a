#pragma once

// FlipbookSequence: the numbered run of image files between a flipbook's
// first and last file ("C:/clips/img0001.tga" to "C:/clips/img0100.tga"):
// the folder and base name before the number, the extension, the first and
// last number and the number of digits, as CFlipbookPrimitive::LoadSequence
// takes them. Both files must lie in one folder and share the base name,
// the extension and the number's width, the last number not below the first.

#include <QString>

#include <cstdint>

namespace orvia::views {

struct FlipbookSequence
{
    // The most images a flipbook's run may hold.
    static constexpr int32_t kMaxImages = 100000;
    static constexpr int32_t kMaxDigits = 9;

    QString prefix;    // folder and base name up to the number
    QString extension; // without the dot
    int32_t first = 0;
    int32_t last = 0;
    int32_t width = 0;

    // The run of two file names; false with the operator's message in
    // `reason` when they make none.
    static bool Derive(const QString& firstFile, const QString& lastFile, FlipbookSequence* sequence,
                       QString* reason);
    // The base name without its folder ("img").
    QString BaseName() const;
    int32_t ImageCount() const { return last - first + 1; }
};

} // namespace orvia::views
