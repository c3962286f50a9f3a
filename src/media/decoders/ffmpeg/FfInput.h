#pragma once

// Opening a movie file for FFmpeg: local files only. The path goes to FFmpeg
// as a "file:" URL with "file" the only protocol allowed, so neither a path
// that looks like a URL nor a playlist inside a file can make the demuxer
// reach the network or another protocol.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

namespace orvia {

// The opened input with its stream information read; null when the file
// cannot be opened or holds no media FFmpeg knows.
AVFormatContext* OpenLocalMediaFile(const std::string& path);

// The decoder of `stream`, opened; null when there is none.
AVCodecContext* OpenStreamDecoder(const AVStream* stream, int threads);

} // namespace orvia
