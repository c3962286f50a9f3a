#pragma once

// The codecs the QuickTime layer compresses with (CFfQuickTimeLayer):
// each QuickTime codec type with its name as the codec list gives it, the
// FFmpeg encoder behind it and the pixel formats it is fed for 24-bit and
// 32-bit frames (FFmpeg's AVPixelFormat values). Only the codecs whose
// encoder this FFmpeg has are listed; 'rle ' (Animation) is always first
// when present.

#include "media/quicktime/QuickTimeTypes.h"

#include <vector>

namespace orvia::qt {

struct FfCodecEntry
{
    OSType type = 0;
    const char* name = "";
    const char* encoder = "";
    int pixelFormat24 = -1;
    int pixelFormat32 = -1;
    int profile = -1; // the encoder's profile, -1 for its default
    bool lossless = false;
};

const std::vector<FfCodecEntry>& FfCodecTable();
// The entry of `type`, or null.
const FfCodecEntry* FindFfCodec(OSType type);

} // namespace orvia::qt
