#pragma once

// The movie and track records of CFfQuickTimeLayer, shared by its sources.

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/quicktime/QuickTimeTypes.h"

#include <cstdint>

namespace orvia::qt {

// A movie: its decoder, its time and the world it draws into.
struct TrackRecord
{
    MovieRecord* movie = nullptr;
};

struct MovieRecord
{
    CFfInProc decoder;
    TrackRecord track;
    bool hasVideo = false;
    int32_t frames = 0;
    int64_t ticksPerFrame = 1;
    TimeScale scale = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 24;
    uint32_t codecTag = 0; // first character in the low byte
    TimeValue time = 0;
    GWorldPtr world = nullptr;
};

} // namespace orvia::qt
