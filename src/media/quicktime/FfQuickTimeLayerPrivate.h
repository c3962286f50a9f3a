#pragma once

// The records of CFfQuickTimeLayer, shared by its sources: movies opened
// for decoding, movies being written, offscreen worlds, handles and the
// standard compression component.

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/quicktime/QuickTimeTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia::qt {


struct GWorldRecord
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    uint32_t stride = 0;
    std::vector<uint8_t> pixels;
    bool locked = false;
};

// A handle whose bytes the layer owns.
struct OwnedHandle : HandleRecord
{
    std::vector<uint8_t> storage;

    void Resize(int32_t newSize)
    {
        storage.resize(static_cast<size_t>(newSize), 0);
        bytes = storage.empty() ? nullptr : storage.data();
        size = newSize;
    }
};

inline OwnedHandle* Owned(Handle handle)
{
    return static_cast<OwnedHandle*>(handle);
}

// A movie being written (CreateMovieFile): its one video track goes into
// the movie file through FFmpeg's QuickTime muxer (CMovieFileWriter).
class CMovieFileWriter;

// A movie: its decoder, its time and the world it draws into; or, for a
// movie being written, its writer.
struct TrackRecord
{
    MovieRecord* movie = nullptr;
};

struct MovieRecord
{
    MovieRecord();
    ~MovieRecord();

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
    std::unique_ptr<CMovieFileWriter> writer;
};

// The standard image compression component ('scdi', 'imag'): the spatial
// settings (codec, depth, quality), the temporal ones (frame rate, key
// frames, quality) and the codecs its dialog may offer (none: all).
struct ComponentRecord
{
    OSType type = 0;
    OSType subType = 0;
    OSType codecType = 0;
    int16_t depth = 0;
    int32_t spatialQuality = 0;
    Fixed frameRate = 0;
    int32_t keyFrameRate = 0;
    int32_t temporalQuality = 0;
    std::vector<OSType> offeredCodecs;
};

} // namespace orvia::qt
