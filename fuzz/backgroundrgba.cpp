// Fuzz target: the pixels a client sends SetBackgroundRGBA: formats, sizes,
// one- and three-dimensional arrays.
//
// Input: one byte picking the format (YUVA, BGRA, RGBA, RGB, ARGB, BGR, a
// 2- or 5-letter text, or letters taken from the input), one byte each for
// width and height (signed and under 64 either way, so sizes of 0 or less
// occur), one byte for the array's dimension count, then the elements' bytes.
//
// Promises checked: a refused array hands nothing on; what is read holds
// exactly bytes per pixel x width x height; a conversion gives RGBA for 4
// letters and RGB for 3, of width x height pixels, or refuses with nothing
// handed on.

#include "FuzzSupport.h"

#include "automation/sceneproxy/BackgroundPixels.h"
#include "platform/dispatch/Variant.h"

#include <QByteArray>

#include <span>
#include <vector>

using orvia::fuzz::Fail;
using orvia::automation::CBackgroundPixels;

namespace {

const char* const kBackgroundFuzzFormats[] = {"YUVA", "BGRA", "RGBA", "RGB", "ARGB", "BGR", "RG", "RGBAX", "CMYK", "IRGB"};
constexpr std::size_t kBackgroundFuzzNamed = std::size(kBackgroundFuzzFormats);
// Sizes are kept small enough for ImageMagick to stay quick.
constexpr int32_t kBackgroundFuzzSide = 64;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader(std::span<const uint8_t>(data, size));
    const uint8_t pick = reader.Byte();
    QByteArray format;
    if (pick % (kBackgroundFuzzNamed + 1) < kBackgroundFuzzNamed) {
        format = kBackgroundFuzzFormats[pick % (kBackgroundFuzzNamed + 1)];
    } else {
        const std::span<const uint8_t> letters = reader.Take(reader.Byte() % 6);
        format = QByteArray(reinterpret_cast<const char*>(letters.data()), static_cast<qsizetype>(letters.size()));
    }
    const auto width = static_cast<int32_t>(static_cast<int8_t>(reader.Byte())) % kBackgroundFuzzSide;
    const auto height = static_cast<int32_t>(static_cast<int8_t>(reader.Byte())) % kBackgroundFuzzSide;
    const uint16_t dimensions = static_cast<uint16_t>(reader.Byte() % 4);
    std::vector<orvia::Variant> elements;
    for (const uint8_t byte : reader.Rest())
        elements.push_back(orvia::Variant::FromUI1(byte));
    const orvia::Variant array = dimensions == 0 ? orvia::Variant()
                                                 : orvia::Variant::FromTypedArray(orvia::VT_UI1, std::move(elements), dimensions);
    std::vector<uint8_t> source;
    int read = 0;
    const CBackgroundPixels::Read result = CBackgroundPixels::ReadArray(width, height, format, array, &source, &read);
    if (result != CBackgroundPixels::Read::kPixels) {
        if (!source.empty())
            Fail("a refused array handed on %zu bytes", source.size());
        orvia::fuzz::Note("refused (%d): format \"%s\", %d x %d", static_cast<int>(result), format.constData(), width, height);
        return 0;
    }
    const std::size_t expected = CBackgroundPixels::ExpectedBytes(width, height, format);
    if (expected == 0 || source.size() != expected)
        Fail("%zu bytes read for \"%s\" %d x %d", source.size(), format.constData(), width, height);
    std::vector<uint8_t> pixels;
    QString error;
    if (!CBackgroundPixels::Convert(width, height, format, source, &pixels, &error)) {
        if (!pixels.empty())
            Fail("a refused conversion handed on %zu bytes", pixels.size());
        orvia::fuzz::Note("not converted: %s", error.toUtf8().constData());
        return 0;
    }
    if (pixels.size() != expected)
        Fail("\"%s\" converted to %zu bytes, not %zu", format.constData(), pixels.size(), expected);
    return 0;
}
