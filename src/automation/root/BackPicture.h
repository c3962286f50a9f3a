#pragma once

// The back picture a controlling client hands RunAdvancedMode: a raw file
// of a 32-bit width and a 32-bit height (little-endian), then width x
// height pixels of 4 bytes each (blue, green, red, alpha). The file is
// taken only when its size is exactly 8 + 4 x width x height; its header
// is never trusted beyond the file, and nothing is read past its end.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::automation {

struct BackPicture
{
    int32_t width = 0;
    int32_t height = 0;
    // Red, green, blue, alpha per pixel, rows from the top.
    std::vector<uint8_t> pixels;
};

// The picture of a back-picture file's bytes; false when the header sizes
// are not positive or do not match the bytes.
bool ParseBackPicture(const QByteArray& bytes, BackPicture* picture);
// The same read from the file at `path`: refused (nothing read beyond the
// header) when the file's size does not match its header.
bool ReadBackPicture(const QString& path, BackPicture* picture);

} // namespace orvia::automation
