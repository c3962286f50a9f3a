#include "output/virtual/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace orvia {

struct CMovieWriter::Codec
{
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool headerWritten = false;
    bool fileOpen = false;

    ~Codec()
    {
        if (fileOpen && format && !(format->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format->pb);
        av_packet_free(&packet);
        av_frame_free(&picture);
        sws_freeContext(scaler);
        avcodec_free_context(&context);
        avformat_free_context(format);
    }
};

namespace {

AVRational RateOf(double rate)
{
    if (std::fabs(rate - 29.97) < 0.01)
        return {30000, 1001};
    if (std::fabs(rate - 59.94) < 0.01)
        return {60000, 1001};
    if (std::fabs(rate - 23.976) < 0.01)
        return {24000, 1001};
    return av_d2q(rate, 100000);
}

QString Describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return QString::fromUtf8(text);
}

} // namespace

CMovieWriter::CMovieWriter() = default;

CMovieWriter::~CMovieWriter()
{
    if (IsOpen())
        Finish();
}

bool CMovieWriter::IsOpen() const
{
    return m_codec && m_codec->headerWritten;
}

bool CMovieWriter::Fail(const QString& text)
{
    m_error = text;
    m_codec.reset();
    return false;
}

bool CMovieWriter::Open(const std::string& path, int32_t width, int32_t height, double rate, uint32_t format)
{
    m_codec.reset();
    m_error.clear();
    m_frames = 0;
    if (width <= 0 || height <= 0 || rate <= 0.0)
        return Fail(QStringLiteral("bad movie size or rate"));
    auto codec = std::make_unique<Codec>();
    codec->width = width;
    codec->height = height;
    if (avformat_alloc_output_context2(&codec->format, nullptr, nullptr, path.c_str()) < 0 || !codec->format)
        return Fail(QStringLiteral("no container for %1").arg(QString::fromStdString(path)));
    const bool keepsKey = std::string(codec->format->oformat->name).find("mov") != std::string::npos;
    const AVCodec* encoder = avcodec_find_encoder(keepsKey ? AV_CODEC_ID_QTRLE : AV_CODEC_ID_MPEG4);
    if (!encoder)
        return Fail(QStringLiteral("no movie encoder"));
    codec->stream = avformat_new_stream(codec->format, nullptr);
    codec->context = avcodec_alloc_context3(encoder);
    if (!codec->stream || !codec->context)
        return Fail(QStringLiteral("out of memory"));
    const AVRational frameRate = RateOf(rate);
    AVCodecContext* context = codec->context;
    context->width = width;
    context->height = height;
    context->time_base = av_inv_q(frameRate);
    context->framerate = frameRate;
    context->pix_fmt = keepsKey ? AV_PIX_FMT_ARGB : AV_PIX_FMT_YUV420P;
    context->gop_size = 12;
    if (!keepsKey)
        context->bit_rate = static_cast<int64_t>(width) * height * 4;
    if (codec->format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(context, encoder, nullptr);
    if (result < 0)
        return Fail(QStringLiteral("cannot open the encoder: %1").arg(Describe(result)));
    avcodec_parameters_from_context(codec->stream->codecpar, context);
    codec->stream->time_base = context->time_base;
    codec->stream->avg_frame_rate = frameRate;
    codec->stream->r_frame_rate = frameRate;
    codec->scaler = sws_getContext(width, height, format == kFrameFormatRgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_BGRA, width,
                                   height, context->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    codec->picture = av_frame_alloc();
    codec->packet = av_packet_alloc();
    if (!codec->scaler || !codec->picture || !codec->packet)
        return Fail(QStringLiteral("out of memory"));
    codec->picture->format = context->pix_fmt;
    codec->picture->width = width;
    codec->picture->height = height;
    if (av_frame_get_buffer(codec->picture, 0) < 0)
        return Fail(QStringLiteral("out of memory"));
    if (!(codec->format->oformat->flags & AVFMT_NOFILE)) {
        result = avio_open(&codec->format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (result < 0)
            return Fail(QStringLiteral("cannot write %1: %2").arg(QString::fromStdString(path), Describe(result)));
        codec->fileOpen = true;
    }
    result = avformat_write_header(codec->format, nullptr);
    if (result < 0)
        return Fail(QStringLiteral("cannot write the movie header: %1").arg(Describe(result)));
    codec->headerWritten = true;
    m_codec = std::move(codec);
    return true;
}

bool CMovieWriter::Drain(bool flush)
{
    Codec& codec = *m_codec;
    for (;;) {
        const int result = avcodec_receive_packet(codec.context, codec.packet);
        if (result == AVERROR(EAGAIN) || (flush && result == AVERROR_EOF))
            return true;
        if (result < 0)
            return Fail(QStringLiteral("encoding failed: %1").arg(Describe(result)));
        av_packet_rescale_ts(codec.packet, codec.context->time_base, codec.stream->time_base);
        codec.packet->stream_index = codec.stream->index;
        const int written = av_interleaved_write_frame(codec.format, codec.packet);
        av_packet_unref(codec.packet);
        if (written < 0)
            return Fail(QStringLiteral("cannot write a frame: %1").arg(Describe(written)));
    }
}

bool CMovieWriter::WriteFrame(const OutputFrame& frame)
{
    if (!IsOpen())
        return false;
    Codec& codec = *m_codec;
    if (!frame.pixels || frame.width != codec.width || frame.height != codec.height || frame.stride < frame.width * 4)
        return Fail(QStringLiteral("a frame of another size"));
    if (av_frame_make_writable(codec.picture) < 0)
        return Fail(QStringLiteral("out of memory"));
    // Bottom row first: start at the last row and step backwards.
    const uint8_t* source[1] = {frame.pixels + static_cast<size_t>(frame.height - 1) * frame.stride};
    const int stride[1] = {-frame.stride};
    sws_scale(codec.scaler, source, stride, 0, frame.height, codec.picture->data, codec.picture->linesize);
    codec.picture->pts = m_frames;
    const int result = avcodec_send_frame(codec.context, codec.picture);
    if (result < 0)
        return Fail(QStringLiteral("encoding failed: %1").arg(Describe(result)));
    ++m_frames;
    return Drain(false);
}

bool CMovieWriter::Finish()
{
    if (!IsOpen())
        return m_error.isEmpty();
    Codec& codec = *m_codec;
    avcodec_send_frame(codec.context, nullptr);
    if (!Drain(true))
        return false;
    const int result = av_write_trailer(codec.format);
    m_codec.reset();
    if (result < 0) {
        m_error = QStringLiteral("cannot end the movie: %1").arg(Describe(result));
        return false;
    }
    return true;
}

} // namespace orvia
