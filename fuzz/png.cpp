// Fuzz target: PNG stills (orvia::DecodePng, which ReadPng runs on a file's
// bytes).
//
// Input: the bytes of a PNG file.
//
// A refusal must give a reason; an accepted picture must be a valid RGBA8
// image within kMaxPngPixels, and encode again.

#include "FuzzSupport.h"

#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"

#include <cstdint>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const std::optional<orvia::Image> image = orvia::DecodePng(data, size, &error);
    if (!image) {
        orvia::fuzz::Note("refused: %s", error.c_str());
        if (error.empty()) {
            Fail("DecodePng refused the bytes without a reason");
        }
        return 0;
    }
    orvia::fuzz::Note("read: %d x %d", image->width, image->height);
    if (!image->IsValid()) {
        Fail("DecodePng accepted the bytes as an invalid image (%d x %d, stride %d, %zu bytes)", image->width,
             image->height, image->stride, image->pixels.size());
    }
    if (int64_t{image->width} * image->height > orvia::kMaxPngPixels) {
        Fail("DecodePng accepted a %d x %d picture, above its limit", image->width, image->height);
    }
    std::vector<uint8_t> encoded;
    if (!orvia::EncodePng(*image, &encoded, &error)) {
        Fail("a decoded picture does not encode again: %s", error.c_str());
    }
    return 0;
}
