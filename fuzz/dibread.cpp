// Fuzz target: the bitmap operations of the file dialog's sizes and the
// thumbnails (CDib::DibSize, CDib::ReadImageFile with
// CDib::CreateDibFromMagick, CDib::CreateDibFromFile) over damaged picture
// files.
//
// Input: one steering byte, then the file.
//   bits 0-1  the file's extension: png, tga, tif, none
//   bit  2    CreateDibFromFile scales to 32 x 24 (else keeps the size)
//
// Checked besides crashes: a refused file gives false with zeros (DibSize)
// or an empty bitmap, and a reason; an accepted one is within the reader's
// size limits and its bitmap holds the bytes of its size.

#include "FuzzSupport.h"

#include "render/Dib.h"
#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <QString>

#include <cstdint>
#include <span>
#include <string>

using orvia::ImageFileReader;
using orvia::fuzz::Fail;

namespace {

const char* const kDibReadExtensions[4] = {".png", ".tga", ".tif", ""};

void CheckDibReadBitmap(const CDib& dib, const char* what)
{
    if (!ImageFileReader::WithinLimits(dib.Width(), dib.Height()))
        Fail("%s of %d x %d pixels is outside the limits", what, dib.Width(), dib.Height());
    if (dib.BitCount() != 32 || dib.ByteCount() != static_cast<size_t>(dib.RowBytes()) * static_cast<size_t>(dib.Height()))
        Fail("%s of %d rows of %d bytes holds %zu bytes", what, dib.Height(), dib.RowBytes(), dib.ByteCount());
}

void CheckDibReadRefusal(const CDib& dib, const char* what)
{
    orvia::fuzz::Note("%s refused: %s", what, CDib::M_sLastImageMagickErr().toUtf8().constData());
    if (!dib.IsEmpty())
        Fail("a refused %s kept pixels", what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    ImageFileReader::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    const uint8_t steer = reader.Byte();
    const std::span<const uint8_t> file = reader.Rest();
    const std::string path = orvia::fuzz::PrivatePath(std::string("dibread") + kDibReadExtensions[steer & 3]);
    orvia::fuzz::WriteFile(path, file);
    const QString name = QString::fromStdString(path);

    int32_t width = -1, height = -1, depth = -1;
    if (CDib::DibSize(name, &width, &height, &depth)) {
        orvia::fuzz::Note("size %d x %d, %d bits", width, height, depth);
        if (!ImageFileReader::WithinLimits(width, height) || (depth != 24 && depth != 32))
            Fail("DibSize gave %d x %d, %d bits", width, height, depth);
    } else if (width != 0 || height != 0 || depth != 0) {
        Fail("a refused DibSize gave %d x %d, %d bits", width, height, depth);
    }

    Magick::Image image;
    CDib fromImage;
    if (CDib::ReadImageFile(name, &image)) {
        if (fromImage.CreateDibFromMagick(image))
            CheckDibReadBitmap(fromImage, "a bitmap of an image");
        else
            CheckDibReadRefusal(fromImage, "bitmap of an image");
    } else if (image.isValid()) {
        Fail("a refused read kept an image");
    }

    CDib fromFile;
    const bool scaled = (steer & 4) != 0;
    if (fromFile.CreateDibFromFile(name, scaled ? 32 : 0, scaled ? 24 : 0)) {
        CheckDibReadBitmap(fromFile, "a bitmap of a file");
        if (scaled && (fromFile.Width() != 32 || fromFile.Height() != 24))
            Fail("a scaled bitmap came out %d x %d", fromFile.Width(), fromFile.Height());
    } else {
        CheckDibReadRefusal(fromFile, "bitmap of a file");
    }
    return 0;
}
