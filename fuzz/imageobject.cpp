// Fuzz target: the image object as a script hands it data: the option text
// of Load and Save applied to a picture, FromRGBA's byte arrays with a size
// and channel order, encoded pictures given to ToRGB (any signature, TGA
// without one), and picture files read through Load (PNG, JPEG, TGA by the
// name's extension), the arrays SetImageData reads for an image of a given
// size (channels, pixel words or bytes, of any element type), packed
// bitmaps given to FromDIB and the stored BMP files of browser records'
// thumbnails. Every refusal is a FALSE or an empty result;
// FromRGBA and SetImageData may accept only an array of exactly their size.

#include "FuzzSupport.h"

#include "automation/appproxies/image/ImageCodec.h"
#include "automation/appproxies/image/ImageDataArray.h"
#include "automation/appproxies/image/ImageOptions.h"
#include "automation/appproxies/image/ImageProxy.h"
#include "platform/dispatch/DispatchObject.h"
#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

enum FuzzImageMode : uint8_t
{
    kFuzzOptions,
    kFuzzFromRGBA,
    kFuzzToRGB,
    kFuzzLoadFile,
    kFuzzImageData,
    kFuzzFromDIB,
    kFuzzStoredBitmap,
    kFuzzModes
};

constexpr std::array<const char*, 6> kFuzzMaps{"RGBA", "BGR", "A", "", "RGBAX", "RGB"};
constexpr std::array<const char*, 3> kFuzzExtensions{"png", "jpg", "tga"};
constexpr std::array<VARTYPE, 6> kFuzzElementTypes{VT_UI1, VT_I2, VT_I4, VT_VARIANT, VT_R8, VT_BSTR};
// Small limits keep every picture a fuzz input can ask for small.
constexpr int32_t kFuzzMaxSide = 512;
constexpr int64_t kFuzzMaxPixels = 512 * 512;

Variant FuzzBytes(const uint8_t* data, size_t size)
{
    std::vector<Variant> elements;
    elements.reserve(size);
    for (size_t i = 0; i < size; ++i)
        elements.push_back(Variant::FromUI1(data[i]));
    return Variant::FromTypedArray(VT_UI1, std::move(elements));
}

void FuzzOptions(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Magick::Image image(Magick::Geometry(16, 12), Magick::ColorRGB(0.5, 0.25, 1.0));
    try {
        CImageOptions(text).Apply(image);
    } catch (const Magick::Exception& refused) {
        fuzz::Note("options refused: %s", refused.what());
        return;
    }
    if (!ImageFileReader::WithinLimits(static_cast<int64_t>(image.columns()), static_cast<int64_t>(image.rows())))
        fuzz::Fail("the options made a picture above the limits");
}

void FuzzFromRGBA(CImageProxy& image, const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const int32_t width = data[0] % 20;
    const int32_t height = data[1] % 20;
    const char* map = kFuzzMaps[data[2] % kFuzzMaps.size()];
    Variant accepted;
    image.InvokeByName(QStringLiteral("FromRGBA"), DISPATCH_METHOD,
                 {FuzzBytes(data + 3, size - 3), Variant::FromI4(width), Variant::FromI4(height),
                  Variant::FromString(QString::fromLatin1(map))},
                 &accepted);
    Variant pixels, w, h;
    image.GetImageData(&pixels, &w, &h);
    image.GetImageData2(&pixels, &w, &h);
    if (accepted.Int64() != 0 &&
        pixels.Array().size() != static_cast<size_t>(width) * static_cast<size_t>(height) * std::strlen(map))
        fuzz::Fail("FromRGBA kept a buffer of another size");
}

void FuzzToRGB(CImageProxy& image, const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    Variant rgb, width, height;
    const bool decoded = image.ToRGB(FuzzBytes(data + 2, size - 2), &rgb, &width, &height,
                                     Variant::FromI4(data[0] % 64), Variant::FromI4(data[1] % 64),
                                     Variant::FromI4(0xFF));
    if (decoded && rgb.Array().size() != static_cast<size_t>(width.Int64() * height.Int64() * 3))
        fuzz::Fail("ToRGB handed out pixels of another size");
}

void FuzzLoadFile(CImageProxy& image, const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const std::string path = fuzz::PrivatePath(std::string("picture.") + kFuzzExtensions[data[0] % 3]);
    fuzz::WriteFile(path, {data + 1, size - 1});
    Variant pixels;
    image.InvokeByName(QStringLiteral("Load"), DISPATCH_METHOD,
                 {Variant::FromString(QString::fromStdString(path)), Variant::FromString(QString()),
                  Variant::FromString(QStringLiteral("RGBA"))},
                 &pixels);
}

// An array element of `type` from one input byte (a variant element is a
// number, or a word when its byte is odd).
Variant FuzzElement(VARTYPE type, uint8_t byte)
{
    switch (type) {
    case VT_UI1: return Variant::FromUI1(byte);
    case VT_I2: return Variant::FromI2(static_cast<int16_t>(byte * 257));
    case VT_I4: return Variant::FromI4(static_cast<int32_t>(static_cast<uint32_t>(byte) * 0x01010101u));
    case VT_R8: return Variant::FromR8(byte / 3.0);
    case VT_BSTR: return Variant::FromString(QString::number(byte));
    default: return byte % 2 ? Variant::FromString(QStringLiteral("x")) : Variant::FromI4(byte);
    }
}

void FuzzImageData(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    const int32_t width = data[0] % 12;
    const int32_t height = data[1] % 12;
    const VARTYPE type = kFuzzElementTypes[data[2] % kFuzzElementTypes.size()];
    const auto dimensions = static_cast<uint16_t>(data[3] % 5);
    std::vector<Variant> elements;
    for (size_t i = 4; i < size; ++i)
        elements.push_back(FuzzElement(type, data[i]));
    std::vector<uint8_t> bgra;
    size_t expected = 0;
    const CImageDataArray::Outcome outcome = CImageDataArray::Read(
        Variant::FromTypedArray(type, std::move(elements), dimensions == 0 ? 1 : dimensions), width, height, &bgra,
        &expected);
    if (outcome == CImageDataArray::Outcome::Pixels &&
        bgra.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        fuzz::Fail("SetImageData's array gave pixels of another size");
    if (expected != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        fuzz::Fail("SetImageData expects another byte count");
}

void FuzzFromDIB(CImageProxy& image, const uint8_t* data, size_t size)
{
    Variant loaded;
    image.InvokeByName(QStringLiteral("FromDIB"), DISPATCH_METHOD, {FuzzBytes(data, size)}, &loaded);
    Variant pixels, w, h;
    image.GetImageData(&pixels, &w, &h);
    if (loaded.Int64() != 0 && pixels.Array().size() != static_cast<size_t>(w.Int64() * h.Int64() * 4))
        fuzz::Fail("FromDIB kept a picture of another size");
}

// A stored thumbnail: a BMP picture is kept whole, anything else refused.
void FuzzStoredBitmap(CImageProxy& image, const uint8_t* data, size_t size)
{
    const bool loaded = image.LoadStoredBitmap(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Variant w, h;
    const bool measured = image.Dimensions(&w, &h);
    if (loaded != measured)
        fuzz::Fail("LoadStoredBitmap's answer and the picture kept disagree");
    if (loaded && (w.Int64() < 1 || h.Int64() < 1 || w.Int64() > kFuzzMaxSide || h.Int64() > kFuzzMaxSide))
        fuzz::Fail("LoadStoredBitmap kept a picture beyond the limits");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    CImageCodec::Initialize();
    ImageFileReader::SetLimits(kFuzzMaxSide, kFuzzMaxPixels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* image = new CImageProxy();
    switch (static_cast<FuzzImageMode>(data[0] % kFuzzModes)) {
    case kFuzzOptions: FuzzOptions(data + 1, size - 1); break;
    case kFuzzFromRGBA: FuzzFromRGBA(*image, data + 1, size - 1); break;
    case kFuzzToRGB: FuzzToRGB(*image, data + 1, size - 1); break;
    case kFuzzLoadFile: FuzzLoadFile(*image, data + 1, size - 1); break;
    case kFuzzImageData: FuzzImageData(data + 1, size - 1); break;
    case kFuzzFromDIB: FuzzFromDIB(*image, data + 1, size - 1); break;
    case kFuzzStoredBitmap: FuzzStoredBitmap(*image, data + 1, size - 1); break;
    case kFuzzModes: break;
    }
    image->Release();
    return 0;
}
