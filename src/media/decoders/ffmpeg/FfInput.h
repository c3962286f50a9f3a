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

// How much of the file an open reads before it answers.
enum class StreamProbe
{
    // The streams' information always read (avformat_find_stream_info),
    // which decodes the first pictures of a movie with a decoder of its own.
    Always,
    // Only where the file's header leaves out what a movie's pictures need
    // (HeaderDescribesPictures): a 1080 H.264 file's header describes it
    // whole, and the probe's decode of its first pictures, thrown away,
    // cost about 10 to 15 ms of the thread that opens it.
    WhenHeaderFallsShort,
};

// The opened input with its stream information read (as `probe` says);
// null when the file cannot be opened or holds no media FFmpeg knows.
// `describedByHeader` (optional) tells whether the header described it all.
AVFormatContext* OpenLocalMediaFile(const std::string& path, StreamProbe probe = StreamProbe::Always,
                                    bool* describedByHeader = nullptr);

// Whether the header just read gives everything the movie's pictures and
// sound are decoded and timed by, without the probe: each picture and sound
// stream's codec, a picture's size, a start time, a frame rate and a
// length, a sound's rate and channels; and a picture codec this system
// knows to decode without alpha (its pixel format, which only a decode
// gives, then cannot add one). False for a container whose streams come
// with its packets.
bool HeaderDescribesPictures(const AVFormatContext& format);

// The decoder of `stream`, opened; null when there is none.
AVCodecContext* OpenStreamDecoder(const AVStream* stream, int threads);

} // namespace orvia
