#include "media/decoders/ffmpeg/FfInput.h"

namespace orvia {

namespace {

// Picture codecs whose every decoded pixel format is without alpha.
bool DecodesWithoutAlpha(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_HEVC:
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_MJPEG:
    case AV_CODEC_ID_DVVIDEO:
    case AV_CODEC_ID_AV1:
        return true;
    default:
        return false;
    }
}

bool PictureStreamDescribed(const AVFormatContext& format, const AVStream& stream)
{
    const AVCodecParameters& codec = *stream.codecpar;
    const bool rate = stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0 && stream.r_frame_rate.num > 0 &&
                      stream.r_frame_rate.den > 0;
    const bool length = (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) ||
                        (format.duration != AV_NOPTS_VALUE && format.duration > 0);
    return DecodesWithoutAlpha(codec.codec_id) && codec.width > 0 && codec.height > 0 &&
           stream.start_time != AV_NOPTS_VALUE && stream.time_base.num > 0 && rate && length;
}

bool SoundStreamDescribed(const AVStream& stream)
{
    const AVCodecParameters& codec = *stream.codecpar;
    return codec.codec_id != AV_CODEC_ID_NONE && codec.sample_rate > 0 && codec.ch_layout.nb_channels > 0;
}

} // namespace

bool HeaderDescribesPictures(const AVFormatContext& format)
{
    if ((format.ctx_flags & AVFMTCTX_NOHEADER) != 0 || format.nb_streams == 0)
        return false;
    bool picture = false;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        switch (stream.codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            if (!PictureStreamDescribed(format, stream))
                return false;
            picture = true;
            break;
        case AVMEDIA_TYPE_AUDIO:
            if (!SoundStreamDescribed(stream))
                return false;
            break;
        default:
            break;
        }
    }
    return picture;
}

AVFormatContext* OpenLocalMediaFile(const std::string& path, StreamProbe probe, bool* describedByHeader)
{
    if (describedByHeader)
        *describedByHeader = false;
    if (path.empty())
        return nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* format = nullptr;
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    if (format->iformat && (format->iformat->flags & AVFMT_NOFILE) != 0) {
        avformat_close_input(&format);
        return nullptr;
    }
    const bool described = HeaderDescribesPictures(*format);
    if (describedByHeader)
        *describedByHeader = described;
    if (probe == StreamProbe::WhenHeaderFallsShort && described)
        return format;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return nullptr;
    }
    return format;
}

AVCodecContext* OpenStreamDecoder(const AVStream* stream, int threads)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    context->thread_count = threads;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->pkt_timebase = stream->time_base;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

} // namespace orvia
