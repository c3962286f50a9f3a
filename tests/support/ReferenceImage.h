#pragma once

// Rendering tests compare what they drew with a small PNG under tests/data.
// With ORVIA_UPDATE_REFERENCES set the picture is written as the new
// reference first. On a mismatch the difference image is written into the
// build folder and its path is part of the failure message.

#include "platform/egl/Image.h"

#include <string>

namespace orvia::test {

// `reference` is the PNG's path under tests/data without ".png", for example
// "scene/quads"; `tolerance` is the largest difference allowed per channel.
void ExpectImageMatchesReference(const orvia::Image& image, const std::string& reference, int tolerance);

// Reads the pixels of the current context's surface and compares them.
void ExpectSurfaceMatchesReference(const std::string& reference, int tolerance);

} // namespace orvia::test
