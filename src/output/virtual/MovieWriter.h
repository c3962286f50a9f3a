#pragma once

// CMovieWriter: writes an output's shown frames into a movie file through
// FFmpeg's libraries (libavformat, libavcodec, libswscale), for machines
// without a display. The container follows the file's extension; ".mov" is
// written with the QuickTime animation codec and keeps the key (alpha), any
// other container with MPEG-4 part 2 in YUV 4:2:0. The rate is the output's
// (29.97 and 59.94 as 30000/1001 and 60000/1001); each frame shown is one
// frame of the movie, in order. Frames arrive bottom row first, premultiplied;
// the movie's pictures are upright.

#include "output/virtual/OutputFrameSink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class CMovieWriter : public IOutputFrameSink
{
public:
    CMovieWriter();
    ~CMovieWriter() override;
    CMovieWriter(const CMovieWriter&) = delete;
    CMovieWriter& operator=(const CMovieWriter&) = delete;

    // Opens the file for frames of this size, rate and pixel format (GL_BGRA
    // or GL_RGBA); false with LastError() when it cannot be written.
    bool Open(const std::string& path, int32_t width, int32_t height, double rate, uint32_t format);
    bool IsOpen() const;
    bool WriteFrame(const OutputFrame& frame) override;
    bool Finish() override;
    QString LastError() const override { return m_error; }
    int64_t GetFrameCount() const { return m_frames; }

private:
    struct Codec;
    bool Fail(const QString& text);
    bool Drain(bool flush);

    std::unique_ptr<Codec> m_codec;
    int64_t m_frames = 0;
    QString m_error;
};

} // namespace orvia
