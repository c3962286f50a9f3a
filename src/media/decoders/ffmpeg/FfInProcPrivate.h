#pragma once

// The FFmpeg state of one open movie's pictures (CFfInProc), freed as a whole.

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/ipc/ZeroedMemory.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <climits>

namespace orvia {

struct FfVideoState
{
    // The decoder has read no picture yet (just opened).
    static constexpr int32_t kBeforeFirstPicture = -1;
    // Where the decoder stands is not known (a seek or a read failed): the
    // next frame is reached by a seek.
    static constexpr int32_t kPositionUnknown = INT32_MIN / 2;

    FfVideoState() = default;
    ~FfVideoState();
    FfVideoState(const FfVideoState&) = delete;
    FfVideoState& operator=(const FfVideoState&) = delete;

    AVFormatContext* format = nullptr;
    AVStream* video = nullptr;
    AVStream* audio = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    SwsContext* scaler = nullptr;

    bool alpha = false;
    // Converted to BGRA (alpha, or an opaque picture asked for in words).
    bool words = false;
    // The picture size the open found. Every frame is converted to it: a
    // picture that decodes to another size (a stream whose size changes)
    // is scaled, so that it fills exactly the frame the open sized.
    int32_t width = 0;
    int32_t height = 0;
    uint32_t stride = 0;
    int64_t ticksPerFrame = 1;
    int64_t startTime = 0;
    // The frame number of the picture the decoder gave last.
    int32_t position = kBeforeFirstPicture;
    // The demuxer reached the end: the decoder gives what it still holds.
    bool draining = false;
    // The first packet was read (frame 0's picture, perhaps decoded alone,
    // the packet also handed to the decoder).
    bool firstPacketRead = false;
    // The header described the pictures (HeaderDescribesPictures): a
    // container of whole pictures, a packet each, whose first packet alone
    // may be decoded (not the fields of a transport stream's packets).
    bool describedByHeader = false;
    // The output picture and the frame it holds (-1: none).
    CZeroedMemory output;
    int32_t outputFrame = -1;
    CFfInProc::Counters counters;
};

} // namespace orvia
