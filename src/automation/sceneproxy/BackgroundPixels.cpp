#include "automation/sceneproxy/BackgroundPixels.h"

#include "render/ImageFileReader.h"

#include <Magick++.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <exception>

namespace orvia::automation {

namespace {

constexpr int kBackgroundRgbBytes = 3;
constexpr int kBackgroundRgbaBytes = 4;
constexpr uint16_t kBackgroundFlatArray = 1;
constexpr uint16_t kBackgroundScriptArray = 3;
// A script array's channels are read in this order and stored as the
// bytes (c2, c1, c0, c3) of the pixel.
constexpr std::array<std::size_t, kBackgroundRgbaBytes> kBackgroundChannelByte = {2, 1, 0, 3};
// The video levels of the YUVA conversion.
constexpr double kBackgroundChromaZero = 128.0;
constexpr double kBackgroundLumaBlack = 16.0;
constexpr double kBackgroundLumaGain = 1.164;
constexpr double kBackgroundRedFromV = 1.596;
constexpr double kBackgroundGreenFromV = 0.813;
constexpr double kBackgroundGreenFromU = 0.391;
constexpr double kBackgroundBlueFromU = 2.018;
constexpr double kBackgroundLargest = 255.0;
// The channel letters a client's map may name for ImageMagick: red, green,
// blue, alpha and a pad byte, each once. ImageMagick's other letters
// (intensity, CMYK) crash its pixel import on some maps.
constexpr const char* kBackgroundMapLetters = "RGBAP";

// True when each letter of the map is one of the letters above, once.
bool IsBackgroundChannelMap(const QByteArray& format)
{
    QByteArray seen;
    for (const char letter : format.toUpper()) {
        if (!std::strchr(kBackgroundMapLetters, letter) || letter == '\0' || seen.contains(letter))
            return false;
        seen.append(letter);
    }
    return true;
}

uint8_t BackgroundLowByte(const Variant& element)
{
    int32_t value = 0;
    if (element.ChangeTypeToI4(&value) == S_OK)
        return static_cast<uint8_t>(value);
    return static_cast<uint8_t>(element.Int64());
}

// Clamped to 0..255, the fraction dropped.
uint8_t BackgroundChannel(double value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0, kBackgroundLargest));
}

} // namespace

int CBackgroundPixels::BytesPerPixel(const QByteArray& format)
{
    const auto length = static_cast<int>(format.size());
    return length == kBackgroundRgbBytes || length == kBackgroundRgbaBytes ? length : 0;
}

std::size_t CBackgroundPixels::ExpectedBytes(int32_t width, int32_t height, const QByteArray& format)
{
    const int bytes = BytesPerPixel(format);
    if (bytes == 0 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return 0;
    return static_cast<std::size_t>(bytes) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

CBackgroundPixels::Read CBackgroundPixels::ReadArray(int32_t width, int32_t height, const QByteArray& format,
                                                     const Variant& data, std::vector<uint8_t>* source,
                                                     int* dimensions)
{
    source->clear();
    *dimensions = 0;
    Variant plain;
    if (Failed(data.CopyDeref(&plain)) || plain.BaseType() == VT_EMPTY || plain.BaseType() == VT_ERROR)
        return Read::kEmpty;
    *dimensions = plain.Dimensions();
    const std::size_t expected = ExpectedBytes(width, height, format);
    if (*dimensions == kBackgroundFlatArray) {
        const std::vector<Variant>& elements = plain.Array();
        if (expected == 0 || elements.size() != expected)
            return Read::kWrongSize;
        source->reserve(expected);
        for (const Variant& element : elements)
            source->push_back(BackgroundLowByte(element));
        return Read::kPixels;
    }
    if (*dimensions == kBackgroundScriptArray) {
        if (expected == 0)
            return Read::kWrongSize;
        return Read3D(width, height, BytesPerPixel(format), plain.Array(), source) ? Read::kPixels : Read::kBad3D;
    }
    return Read::kBadDimensions;
}

// A script array (x, y, channel), stored with x varying fastest, then y,
// then the channel: width x height pixels of at least 4 channels.
bool CBackgroundPixels::Read3D(int32_t width, int32_t height, int bytesPerPixel, const std::vector<Variant>& elements,
                               std::vector<uint8_t>* source)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (elements.size() < pixels * kBackgroundRgbaBytes || elements.size() % pixels != 0)
        return false;
    source->assign(pixels * static_cast<std::size_t>(bytesPerPixel), 0);
    for (std::size_t p = 0; p < pixels; ++p) {
        std::array<uint8_t, kBackgroundRgbaBytes> pixel{};
        for (std::size_t c = 0; c < kBackgroundRgbaBytes; ++c)
            pixel[kBackgroundChannelByte[c]] = BackgroundLowByte(elements[c * pixels + p]);
        std::copy_n(pixel.begin(), bytesPerPixel, source->begin() + static_cast<std::ptrdiff_t>(p * bytesPerPixel));
    }
    return true;
}

void CBackgroundPixels::FromYuva(std::vector<uint8_t>* pixels)
{
    for (std::size_t at = 0; at + kBackgroundRgbaBytes <= pixels->size(); at += kBackgroundRgbaBytes) {
        uint8_t* pixel = pixels->data() + at;
        const double u = pixel[0] - kBackgroundChromaZero;
        const double y = (pixel[1] - kBackgroundLumaBlack) * kBackgroundLumaGain;
        const double v = pixel[2] - kBackgroundChromaZero;
        pixel[0] = BackgroundChannel(y + kBackgroundRedFromV * v);
        pixel[1] = BackgroundChannel(y - kBackgroundGreenFromV * v - kBackgroundGreenFromU * u);
        pixel[2] = BackgroundChannel(y + kBackgroundBlueFromU * u);
    }
}

void CBackgroundPixels::FromBgra(std::vector<uint8_t>* pixels)
{
    for (std::size_t at = 0; at + kBackgroundRgbaBytes <= pixels->size(); at += kBackgroundRgbaBytes)
        std::swap((*pixels)[at], (*pixels)[at + 2]);
}

bool CBackgroundPixels::Convert(int32_t width, int32_t height, const QByteArray& format,
                                const std::vector<uint8_t>& source, std::vector<uint8_t>* out, QString* error)
{
    const std::size_t expected = ExpectedBytes(width, height, format);
    if (expected == 0 || source.size() != expected) {
        *error = QStringLiteral("pixel data does not match %1 x %2").arg(width).arg(height);
        return false;
    }
    if (format == "YUVA") {
        *out = source;
        FromYuva(out);
        return true;
    }
    if (format == "BGRA") {
        *out = source;
        FromBgra(out);
        return true;
    }
    // Only red, green, blue, alpha and pad letters, each once, reach
    // ImageMagick; another map is refused here.
    if (!IsBackgroundChannelMap(format)) {
        out->clear();
        *error = QStringLiteral("unsupported channel map %1").arg(QString::fromLatin1(format));
        return false;
    }
    ImageFileReader::Initialize();
    try {
        Magick::Image image;
        image.read(static_cast<size_t>(width), static_cast<size_t>(height), format.toStdString(), Magick::CharPixel,
                   source.data());
        out->assign(expected, 0);
        const std::string map = BytesPerPixel(format) == kBackgroundRgbaBytes ? "RGBA" : "RGB";
        image.write(0, 0, static_cast<size_t>(width), static_cast<size_t>(height), map, Magick::CharPixel, out->data());
        return true;
    } catch (const std::exception& failure) {
        out->clear();
        *error = QString::fromLocal8Bit(failure.what());
        return false;
    }
}

} // namespace orvia::automation
