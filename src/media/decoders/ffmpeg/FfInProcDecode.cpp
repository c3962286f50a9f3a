// Reaching a frame: reading on from where the decoder stands, or seeking to
// the key frame before it and decoding forward; then converting the picture.

#include "media/decoders/ffmpeg/FfInProc.h"

#include "media/decoders/ffmpeg/FfInProcPrivate.h"
#include "media/decoders/ffmpeg/FfInput.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

// The picture keeps its size, so the flags choose only the colour
// conversion: without accurate rounding the converter takes its unscaled
// vector path (a 1080 4:2:0 picture to BGR in about 1 ms of CPU rather than
// 5 ms, a 1080 movie's largest cost after its drawing), as FFmpeg's own
// tools convert by default: each pixel takes the chroma sample it lies in
// rather than one interpolated between samples.
constexpr int kScalerFlags = SWS_BICUBIC;

int32_t FrameOfTimestamp(const FfVideoState& video, int64_t pts)
{
    return static_cast<int32_t>(
        std::llround(static_cast<double>(pts - video.startTime) / static_cast<double>(video.ticksPerFrame)));
}

// Feeds the decoder the next packet of the picture stream; at the end of the
// file it asks the decoder for the pictures it still holds. False on a read
// or decoder error.
bool FeedDecoder(FfVideoState& video)
{
    for (;;) {
        if (video.draining)
            return false;
        const int read = av_read_frame(video.format, video.packet);
        if (read < 0) {
            video.draining = true;
            return avcodec_send_packet(video.decoder, nullptr) >= 0;
        }
        const bool ours = video.packet->stream_index == video.video->index;
        const int sent = ours ? avcodec_send_packet(video.decoder, video.packet) : 0;
        av_packet_unref(video.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            return false;
        if (ours)
            return true;
    }
}

// Decodes forward until a picture at or after `target` (stream time) came out.
HRESULT DecodeUntil(FfVideoState& video, int64_t target)
{
    // Timestamps a little off the frame grid still count as that frame.
    const int64_t earliest = target - video.ticksPerFrame / 2;
    for (;;) {
        const int received = avcodec_receive_frame(video.decoder, video.picture);
        if (received == 0) {
            ++video.counters.pictures;
            int64_t pts = video.picture->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE)
                pts = video.startTime + video.ticksPerFrame * (static_cast<int64_t>(video.position) + 1);
            video.position = FrameOfTimestamp(video, pts);
            if (pts >= earliest)
                return S_OK;
            continue;
        }
        if (received != AVERROR(EAGAIN) || !FeedDecoder(video)) {
            video.position = FfVideoState::kPositionUnknown;
            return E_FAIL;
        }
    }
}

// Reads on to the first packet of the picture stream; false at the end of
// the file or on a read error.
bool ReadPicturePacket(FfVideoState& video)
{
    for (;;) {
        if (av_read_frame(video.format, video.packet) < 0)
            return false;
        if (video.packet->stream_index == video.video->index)
            return true;
        av_packet_unref(video.packet);
    }
}

// Frame 0 of a movie just opened, into video.picture: the first packet,
// when it is frame 0's own key frame (a whole picture: the container's
// header described the movie), decoded alone by a decoder of one
// thread that is told no packet follows, so that it hands the picture out
// once decoded. The movie's own decoder gives its first picture only when
// it holds a frame for each of its threads and for the stream's reordering
// (a 1080 H.264 movie with B-frames: about three pictures' decode, 25 to
// 35 ms, where one takes about 10). The packet goes to the movie's decoder
// first, which decodes the same picture meanwhile and reads on from it.
// S_OK with the picture; S_FALSE when the packet is not frame 0's key
// frame or the lone decode gave no frame 0 (the movie's decoder has the
// packet and reads on as ever); E_FAIL when nothing could be read.
HRESULT DecodeFirstPictureAlone(FfVideoState& video)
{
    video.firstPacketRead = true;
    if (!ReadPicturePacket(video))
        return E_FAIL;
    AVPacket* packet = video.packet;
    const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    const bool frameZero =
        (packet->flags & AV_PKT_FLAG_KEY) != 0 && stamp != AV_NOPTS_VALUE && FrameOfTimestamp(video, stamp) == 0;
    // The movie's decoder takes the packet first: its threads start on it
    // while the lone decoder decodes it here.
    if (avcodec_send_packet(video.decoder, packet) < 0) {
        av_packet_unref(packet);
        video.position = FfVideoState::kPositionUnknown;
        return E_FAIL;
    }
    AVCodecContext* alone = frameZero ? OpenStreamDecoder(video.video, 1) : nullptr;
    HRESULT result = S_FALSE;
    if (alone && avcodec_send_packet(alone, packet) >= 0 && avcodec_send_packet(alone, nullptr) >= 0 &&
        avcodec_receive_frame(alone, video.picture) == 0) {
        const int64_t pts = video.picture->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE && FrameOfTimestamp(video, pts) == 0) {
            ++video.counters.pictures;
            ++video.counters.firstAlone;
            result = S_OK;
        } else {
            av_frame_unref(video.picture);
        }
    }
    avcodec_free_context(&alone);
    av_packet_unref(packet);
    return result;
}

HRESULT SeekTo(FfVideoState& video, int64_t target)
{
    ++video.counters.seeks;
    video.position = FfVideoState::kPositionUnknown;
    if (av_seek_frame(video.format, video.video->index, target, AVSEEK_FLAG_BACKWARD) < 0)
        return E_FAIL;
    avcodec_flush_buffers(video.decoder);
    video.draining = false;
    return S_OK;
}

HRESULT ConvertPicture(FfVideoState& video, uint8_t* target)
{
    const AVFrame* picture = video.picture;
    video.scaler = sws_getCachedContext(video.scaler, picture->width, picture->height,
                                        static_cast<AVPixelFormat>(picture->format), video.width, video.height,
                                        video.words ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24,
                                        kScalerFlags, nullptr, nullptr, nullptr);
    if (!video.scaler)
        return E_FAIL;
    uint8_t* planes[4] = {target, nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(video.stride), 0, 0, 0};
    if (sws_scale(video.scaler, picture->data, picture->linesize, 0, picture->height, planes, strides) <= 0)
        return E_FAIL;
    ++video.counters.conversions;
    return S_OK;
}

} // namespace

HRESULT CFfInProc::DecodeInto(int32_t frame, uint8_t* target)
{
    FfVideoState& video = *m_video;
    if (frame < 0)
        return E_INVALIDARG;
    if (target == video.output.Data() && video.outputFrame == frame)
        return S_FALSE;
    const int64_t time = video.startTime + video.ticksPerFrame * static_cast<int64_t>(frame);
    bool ready = false;
    if (frame == 0 && video.describedByHeader && !video.firstPacketRead &&
        video.position == FfVideoState::kBeforeFirstPicture) {
        const HRESULT first = DecodeFirstPictureAlone(video);
        if (Failed(first))
            return first;
        ready = first == S_OK;
    }
    if (!ready && video.position != frame) {
        const bool readOn = video.position != FfVideoState::kPositionUnknown && frame > video.position &&
                            frame - std::max(video.position, 0) <= kReadOnFrames;
        if (!readOn) {
            const HRESULT sought = SeekTo(video, time);
            if (Failed(sought))
                return sought;
        }
        const HRESULT decoded = DecodeUntil(video, time);
        if (Failed(decoded))
            return decoded;
    }
    if (target == video.output.Data())
        video.outputFrame = -1;
    const HRESULT converted = ConvertPicture(video, target);
    if (Succeeded(converted) && target == video.output.Data())
        video.outputFrame = frame;
    return converted;
}

} // namespace orvia
