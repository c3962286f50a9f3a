// Fuzz target: picture files through the image reader (ImageMagick behind
// orvia::ImageFileReader, and CDib::Read, which the image objects use).
//
// Input: one steering byte, then the file.
//   bits 0-2  the file's extension (ImageMagick tells some formats, such as
//             TGA, by the name alone): png, tga, bmp, tif, psd, dds, jpg,
//             none
//   bits 3-4  the read: 0 ImageFileReader::Decode from memory, 1 CDib::Read
//             of the composite, 2 CDib::Read with the layers merged,
//             3 ImageFileReader::LayerCount and ReadLayers
//
// The reader's own limits are in force (sides up to 16384, 64 million
// pixels, and no more pixels than the file can hold). Checked besides
// crashes:
// - a refused picture gives a status and a reason, and so the last error;
// - an accepted picture, bitmap or layer is within the size limits, no
//   larger than its file can hold, and has the pixel block of its size.

#include "FuzzSupport.h"

#include "render/Dib.h"
#include "render/ImageFileReader.h"
#include "render/PixelBlock.h"
#include "render/PooledImage.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

using orvia::ImageFileReader;
using orvia::ImageReadResult;
using orvia::PooledImage;
using orvia::fuzz::Fail;

namespace {

const char* const kExtensions[8] = {".png", ".tga", ".bmp", ".tif", ".psd", ".dds", ".jpg", ""};

void CheckSize(int64_t width, int64_t height, size_t fileBytes, const char* what)
{
    if (!ImageFileReader::WithinLimits(width, height))
        Fail("%s of %lld x %lld pixels is outside the limits", what, static_cast<long long>(width),
             static_cast<long long>(height));
    if (!ImageFileReader::BackedByFile(width * height, fileBytes))
        Fail("%s of %lld x %lld pixels came from a file of %zu bytes", what, static_cast<long long>(width),
             static_cast<long long>(height), fileBytes);
}

void CheckPicture(const PooledImage& image, size_t fileBytes, const char* what)
{
    CheckSize(image.width, image.height, fileBytes, what);
    const PixelBlock* block = image.Block();
    if (!block || !block->pBits || block->nTexWidth < image.width || block->nTexHeight < image.height)
        Fail("%s has no pixel block of its size", what);
}

void CheckRefusal(const ImageReadResult& result, const char* what)
{
    orvia::fuzz::Note("%s refused: %s", what, result.error.c_str());
    if (result.Ok() || result.error.empty())
        Fail("a refused %s gave no status or no reason", what);
    if (ImageFileReader::LastError() != result.error)
        Fail("a refused %s left another last error", what);
}

void Decode(std::span<const uint8_t> file)
{
    ImageReadResult result;
    const auto image = ImageFileReader::Decode(file.data(), file.size(), &result);
    if (!image)
        return CheckRefusal(result, "picture");
    orvia::fuzz::Note("picture of %d x %d", image->width, image->height);
    CheckPicture(*image, file.size(), "a decoded picture");
}

void ReadDib(const std::string& path, size_t fileBytes, bool merge)
{
    CDib::m_bMergeLayers.store(merge);
    CDib dib;
    if (!dib.Read(QString::fromStdString(path))) {
        orvia::fuzz::Note("bitmap refused: %s", CDib::M_sLastImageMagickErr().toUtf8().constData());
        if (CDib::M_sLastImageMagickErr().isEmpty())
            Fail("a refused bitmap gave no reason");
        if (!dib.IsEmpty())
            Fail("a refused bitmap kept pixels");
        return;
    }
    orvia::fuzz::Note("bitmap of %d x %d", dib.Width(), dib.Height());
    CheckSize(dib.Width(), dib.Height(), fileBytes, "a bitmap");
    if (dib.ByteCount() != static_cast<size_t>(dib.RowBytes()) * static_cast<size_t>(dib.Height()))
        Fail("a bitmap of %d rows of %d bytes holds %zu bytes", dib.Height(), dib.RowBytes(), dib.ByteCount());
}

void ReadLayers(const std::string& path, size_t fileBytes)
{
    ImageReadResult result;
    const int count = ImageFileReader::LayerCount(path, &result);
    if (count == 0)
        CheckRefusal(result, "layer count");
    std::vector<std::shared_ptr<PooledImage>> layers;
    if (!ImageFileReader::ReadLayers(path, &layers, &result)) {
        CheckRefusal(result, "layers");
        if (!layers.empty())
            Fail("refused layers were kept");
        return;
    }
    orvia::fuzz::Note("%zu layers (counted %d)", layers.size(), count);
    for (const auto& layer : layers)
        CheckPicture(*layer, fileBytes, "a layer");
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
    const int read = (steer >> 3) & 3;
    if (read == 0) {
        Decode(file);
        return 0;
    }
    const std::string path = orvia::fuzz::PrivatePath(std::string("picture") + kExtensions[steer & 7]);
    orvia::fuzz::WriteFile(path, file);
    if (read == 3)
        ReadLayers(path, file.size());
    else
        ReadDib(path, file.size(), read == 2);
    return 0;
}
