#pragma once

// IOutputFrameSink: where a window output's shown frames go besides the
// window: PNG stills (CStillWriter) or a movie file (CMovieWriter), asked for
// when there is no display to watch. The display thread hands each frame as
// it shows it; a sink that fails stops taking frames and says why.

#include <QString>

#include <cstdint>

namespace orvia {

// The pixel formats of an output frame (GL_BGRA, GL_RGBA).
inline constexpr uint32_t kFrameFormatBgra = 0x80E1;
inline constexpr uint32_t kFrameFormatRgba = 0x1908;

struct OutputFrame
{
    const uint8_t* pixels = nullptr; // bottom row first
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint32_t format = 0; // GL_BGRA (0x80E1) or GL_RGBA (0x1908)
    int32_t frame = -1;
};

class IOutputFrameSink
{
public:
    virtual ~IOutputFrameSink() = default;
    // False when the frame could not be written (the sink then refuses more).
    virtual bool WriteFrame(const OutputFrame& frame) = 0;
    // Ends the file(s); false when the end could not be written.
    virtual bool Finish() = 0;
    virtual QString LastError() const = 0;
};

} // namespace orvia
