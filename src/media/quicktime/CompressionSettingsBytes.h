#pragma once

// The standard compression component's settings as bytes: what
// SCGetSettingsAsAtomContainer gives and SCSetSettingsFromAtomContainer
// takes, and so what "QTExportDefault.dat" holds (docs/formats/
// qt-export-settings.md). 30 bytes, big-endian: "OQTS", version 1, the
// length of the rest (22), codec type, depth, spatial quality, frame rate
// (16.16 fixed), key-frame rate, temporal quality.

#include "media/quicktime/QuickTimeTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvia::qt {

struct CompressionSettings
{
    OSType codecType = 0;
    int16_t depth = 0;
    int32_t spatialQuality = 0;
    Fixed frameRate = 0;
    int32_t keyFrameRate = 0;
    int32_t temporalQuality = 0;
};

constexpr size_t kCompressionSettingsBytes = 30;

std::vector<uint8_t> EncodeCompressionSettings(const CompressionSettings& settings);
// False, with `why`, for bytes that are not settings of this version, or
// whose values are out of range (a quality above lossless, a depth other
// than 0, 24 or 32, a negative rate). The codec is not checked here.
bool DecodeCompressionSettings(const uint8_t* bytes, size_t size, CompressionSettings* settings, std::string* why);

} // namespace orvia::qt
