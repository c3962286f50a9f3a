#include "automation/appproxies/image/ImageDataArray.h"

#include <algorithm>

namespace orvia::automation {

namespace {

constexpr size_t kArrayBytesPerPixel = 4;
constexpr uint16_t kArrayChannelDimensions = 3;
constexpr uint16_t kArrayWordDimensions = 2;
// The script channel of byte k of a pixel (B, G, R, A bytes are red,
// green, blue, alpha to a script), as GetImageData hands them out.
constexpr size_t kArrayScriptChannel[kArrayBytesPerPixel] = {2, 1, 0, 3};
constexpr int32_t kArrayLargestChannel = 255;

int64_t ArrayElementNumber(const Variant& element)
{
    int32_t value = 0;
    if (element.ChangeTypeToI4(&value) == S_OK)
        return value;
    // A number past 32 bits keeps its low 32 bits, as a pixel word does.
    switch (element.BaseType()) {
    case VT_I8:
    case VT_UI8:
    case VT_UI4:
    case VT_UINT:
        return element.Int64();
    default:
        return 0;
    }
}

// The bytes one element of a one-dimensional array stands for.
size_t ArrayElementBytes(VARTYPE type)
{
    switch (type) {
    case VT_UI1:
    case VT_I1:
    case VT_VARIANT:
        return 1;
    case VT_I2:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return 4;
    default:
        return 0;
    }
}

} // namespace

CImageDataArray::Outcome CImageDataArray::Read(const Variant& data, int32_t width, int32_t height,
                                               std::vector<uint8_t>* bgra, size_t* expectedBytes)
{
    const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    *expectedBytes = pixels * kArrayBytesPerPixel;
    if (!data.IsArray())
        return Outcome::NotAnArray;
    if (pixels == 0)
        return Outcome::NotPixelArray;
    switch (data.Dimensions()) {
    case kArrayChannelDimensions:
        return ReadChannels(data.Array(), pixels, bgra) ? Outcome::Pixels : Outcome::NotPixelArray;
    case kArrayWordDimensions:
        return ReadWords(data.Array(), pixels, bgra) ? Outcome::Pixels : Outcome::NotPixelArray;
    case 1:
        return ReadBytes(data, *expectedBytes, bgra) ? Outcome::Pixels : Outcome::WrongByteCount;
    default:
        return Outcome::NotPixelArray;
    }
}

bool CImageDataArray::ReadChannels(const std::vector<Variant>& elements, size_t pixels, std::vector<uint8_t>* bgra)
{
    if (elements.size() != pixels * kArrayBytesPerPixel)
        return false;
    bgra->assign(pixels * kArrayBytesPerPixel, 0);
    for (size_t p = 0; p < pixels; ++p) {
        for (size_t k = 0; k < kArrayBytesPerPixel; ++k) {
            const int64_t value = ArrayElementNumber(elements[kArrayScriptChannel[k] * pixels + p]);
            (*bgra)[p * kArrayBytesPerPixel + k] = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, kArrayLargestChannel));
        }
    }
    return true;
}

bool CImageDataArray::ReadWords(const std::vector<Variant>& elements, size_t pixels, std::vector<uint8_t>* bgra)
{
    if (elements.size() != pixels)
        return false;
    bgra->assign(pixels * kArrayBytesPerPixel, 0);
    for (size_t p = 0; p < pixels; ++p) {
        const auto word = static_cast<uint32_t>(ArrayElementNumber(elements[p]));
        for (size_t k = 0; k < kArrayBytesPerPixel; ++k)
            (*bgra)[p * kArrayBytesPerPixel + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    return true;
}

bool CImageDataArray::ReadBytes(const Variant& data, size_t bytes, std::vector<uint8_t>* bgra)
{
    const size_t elementBytes = ArrayElementBytes(data.BaseType());
    const std::vector<Variant>& elements = data.Array();
    if (elementBytes == 0 || elements.size() * elementBytes != bytes)
        return false;
    bgra->clear();
    bgra->reserve(bytes);
    for (const Variant& element : elements) {
        const auto value = static_cast<uint64_t>(ArrayElementNumber(element));
        for (size_t k = 0; k < elementBytes; ++k)
            bgra->push_back(static_cast<uint8_t>(value >> (8 * k)));
    }
    return true;
}

} // namespace orvia::automation
