#pragma once

// Pixel comparison of rendered frames with references, for rendering tests:
// two images match when no channel of any pixel differs by more than the
// tolerance (llvmpipe and GPU drivers round differently by a step or two).

#include "platform/egl/Image.h"

#include <cstddef>
#include <optional>
#include <string>

namespace orvia {

struct ImageDifference
{
    bool sizeMismatch = false;      // the sizes differ (or an image is malformed)
    size_t differingPixels = 0;     // pixels with a channel beyond the tolerance
    int maxChannelDifference = 0;   // largest channel difference anywhere

    bool Matches() const { return !sizeMismatch && differingPixels == 0; }
};

// Compares `actual` with `expected`. When they do not match and `diffImage` is
// given, it receives a picture of the difference: the expected picture dimmed
// to a quarter of its brightness in grey, with the differing pixels in red.
// It is emptied when they match or the sizes differ.
ImageDifference CompareImages(const Image& actual, const Image& expected, int tolerancePerChannel,
                              Image* diffImage = nullptr);

// Compares `actual` with the reference PNG file. When they do not match and
// `diffPath` is not empty, the difference picture is written there. nullopt,
// with the reason in *error, when the reference cannot be read.
std::optional<ImageDifference> CompareImageWithPng(const Image& actual, const std::string& referencePath,
                                                   int tolerancePerChannel, const std::string& diffPath,
                                                   std::string* error = nullptr);

} // namespace orvia
