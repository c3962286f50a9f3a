// Fuzz target: the raw thumbnail file of a stored message (".orn"), as the
// fill button previews it (CFillButton::ReadRawThumbnail,
// src/ui/controls/FillButton.h).
//
// Input: the file.
//
// Checked besides crashes: a file of exactly 262144 bytes gives a 256 x 256
// picture whose pixels are the file's RGBA bytes; any other length gives
// none.

#include "FuzzSupport.h"

#include "ui/controls/FillButton.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <span>
#include <string>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = orvia::fuzz::PrivatePath("rawthumbnail.orn");
    orvia::fuzz::WriteFile(path, {data, size});
    const QImage picture = CFillButton::ReadRawThumbnail(QString::fromStdString(path));
    const bool exact = size == static_cast<size_t>(CFillButton::kRawThumbnailBytes);
    if (picture.isNull() == exact)
        Fail("a file of %zu bytes gave %s", size, picture.isNull() ? "no picture" : "a picture");
    if (!exact)
        return 0;
    if (picture.width() != CFillButton::kRawThumbnailSide || picture.height() != CFillButton::kRawThumbnailSide)
        Fail("the picture is %d x %d", picture.width(), picture.height());
    const size_t at = size / 2;
    const int pixel = static_cast<int>(at / 4);
    const QRgb value = picture.pixel(pixel % CFillButton::kRawThumbnailSide, pixel / CFillButton::kRawThumbnailSide);
    const size_t first = static_cast<size_t>(pixel) * 4;
    if (value != qRgba(data[first], data[first + 1], data[first + 2], data[first + 3]))
        Fail("pixel %d is 0x%08X", pixel, value);
    return 0;
}
