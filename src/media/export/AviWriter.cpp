#include "media/export/AviWriter.h"

#include "media/export/ExportHelpers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <mutex>

namespace orvia {

namespace {

constexpr int32_t kProbeWidth = 1920;
constexpr int32_t kProbeHeight = 1080;
constexpr int kAviScale = 1000;
constexpr int32_t kBroadcastWidth = 720;
constexpr int32_t kNtscDigitalLines = 480;
constexpr int32_t kNtscAnalogLines = 486;
constexpr int32_t kPalLines = 576;

constexpr uint32_t AviTag(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

std::mutex g_aviCompressorListLock; // the process's compressor list
std::vector<AviCompressorEntry> g_aviCompressors;

const AVOutputFormat* AviFormat()
{
    return av_guess_format("avi", nullptr, nullptr);
}

// The AVI code of an encoder's codec; 0 when AVI files cannot hold it.
uint32_t AviTagOf(const AVCodec* codec)
{
    const AVOutputFormat* avi = AviFormat();
    if (!avi || avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1)
        return 0;
    return avi->codec_tag ? av_codec_get_tag(avi->codec_tag, codec->id) : 0;
}

AVPixelFormat EncoderPixelFormat(const AVCodec* codec)
{
    const AVPixelFormat* formats = codec->pix_fmts;
    if (!formats)
        return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f) {
        if (*f == AV_PIX_FMT_YUV420P || *f == AV_PIX_FMT_BGR24)
            return *f;
    }
    return formats[0];
}

// Whether the encoder opens for a frame of this size.
bool AviEncoderOpens(const AVCodec* codec, int32_t width, int32_t height)
{
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return false;
    context->width = width;
    context->height = height;
    context->pix_fmt = EncoderPixelFormat(codec);
    context->time_base = AVRational{1, 25};
    context->framerate = AVRational{25, 1};
    context->bit_rate = 0;
    context->thread_count = 1;
    const bool opened = avcodec_open2(context, codec, nullptr) >= 0;
    if (opened && (codec->capabilities & AV_CODEC_CAP_DELAY) != 0) {
        // An encoder that holds frames is told the stream ended before it goes.
        avcodec_send_frame(context, nullptr);
        AVPacket* packet = av_packet_alloc();
        while (packet && avcodec_receive_packet(context, packet) >= 0)
            av_packet_unref(packet);
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
    return opened;
}

const AVCodec* AviEncoderFor(uint32_t fourCC)
{
    void* state = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&state)) {
        if (av_codec_is_encoder(codec) && codec->type == AVMEDIA_TYPE_VIDEO && AviTagOf(codec) == fourCC)
            return codec;
    }
    return nullptr;
}

} // namespace

struct CAviWriter::Stream
{
    AVFormatContext* format = nullptr;
    AVStream* video = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 24;
    bool headerWritten = false;

    ~Stream()
    {
        if (packet)
            av_packet_free(&packet);
        if (frame)
            av_frame_free(&frame);
        if (scaler)
            sws_freeContext(scaler);
        if (codec)
            avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

CAviWriter::CAviWriter() = default;
CAviWriter::~CAviWriter() = default;

const std::vector<AviCompressorEntry>& CAviWriter::CompressorList()
{
    {
        std::lock_guard lock(g_aviCompressorListLock);
        if (!g_aviCompressors.empty())
            return g_aviCompressors;
    }
    BuildAviCompressorList();
    return g_aviCompressors;
}

void CAviWriter::BuildAviCompressorList()
{
    std::vector<AviCompressorEntry> list{{0, kUncompressed}};
    // Encoders that cannot start on this machine say so while probed: not worth a line each.
    const int logLevel = av_log_get_level();
    av_log_set_level(AV_LOG_FATAL);
    void* state = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&state)) {
        if (!av_codec_is_encoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO || codec->id == AV_CODEC_ID_RAWVIDEO
            || (codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID)) != 0
            || codec->wrapper_name != nullptr
            || (codec->capabilities & AV_CODEC_CAP_OTHER_THREADS) != 0)
            continue;
        const uint32_t tag = AviTagOf(codec);
        if (tag == 0 || !AviEncoderOpens(codec, kProbeWidth, kProbeHeight))
            continue;
        list.push_back({tag, codec->long_name ? codec->long_name : codec->name});
    }
    av_log_set_level(logLevel);
    std::lock_guard lock(g_aviCompressorListLock);
    g_aviCompressors = std::move(list);
}

std::string CAviWriter::FourCCText(uint32_t fourCC)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((fourCC >> (8 * i)) & 0xFF);
    return text;
}

int32_t CAviWriter::RowStride(int32_t width, int32_t bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

std::string CAviWriter::FixedSizeError(uint32_t fourCC, int32_t width, int32_t height)
{
    // Motion JPEG is filed under either case; the DV family only in lower case.
    const uint32_t code = fourCC == AviTag('M', 'J', 'P', 'G') ? AviTag('m', 'j', 'p', 'g') : fourCC;
    bool digitalRaster = false;
    if (!ClassifyCodec(code, &digitalRaster))
        return {};
    const int32_t lines = digitalRaster ? kNtscDigitalLines : kNtscAnalogLines;
    if (width == kBroadcastWidth && (height == lines || height == kPalLines))
        return {};
    return "Image size must be 720x" + std::to_string(lines) + " or 720x576 for this AVI format";
}

bool CAviWriter::Fail(const std::string& text)
{
    if (m_error.empty())
        m_error = text;
    return false;
}

bool CAviWriter::Open(const std::string& path, int32_t width, int32_t height, double rate, int32_t bitsPerPixel,
                      uint32_t fourCC)
{
    m_error.clear();
    m_samples = 0;
    m_stream = std::make_unique<Stream>();
    Stream& s = *m_stream;
    s.width = width;
    s.height = height;
    s.bits = bitsPerPixel == 32 ? 32 : 24;
    if (width < 1 || height < 1)
        return Fail("The AVI frame has no size");
    if (avformat_alloc_output_context2(&s.format, nullptr, "avi", path.c_str()) < 0 || !s.format)
        return Fail(path + " failed to open for writing");
    s.video = avformat_new_stream(s.format, nullptr);
    if (!s.video)
        return Fail("No AVI stream");
    const int scaled = static_cast<int>(std::lround(rate * kAviScale));
    const AVRational timeBase{kAviScale, scaled > 0 ? scaled : 25 * kAviScale};
    s.video->time_base = timeBase;
    AVCodecParameters* par = s.video->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->width = width;
    par->height = height;
    if (fourCC == 0) {
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;
        par->format = s.bits == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
        par->bits_per_coded_sample = s.bits;
    } else {
        const AVCodec* encoder = AviEncoderFor(fourCC);
        if (!encoder)
            return Fail("No compressor " + FourCCText(fourCC));
        s.codec = avcodec_alloc_context3(encoder);
        s.codec->width = width;
        s.codec->height = height;
        s.codec->pix_fmt = EncoderPixelFormat(encoder);
        s.codec->time_base = timeBase;
        s.codec->framerate = AVRational{timeBase.den, timeBase.num};
        if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
            s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(s.codec, encoder, nullptr) < 0)
            return Fail(width < 32 || height < 32 ? "Image must be larger than 32x32 for the chosen compressor"
                                                  : "The compressor " + FourCCText(fourCC) + " cannot take this frame");
        avcodec_parameters_from_context(par, s.codec);
        par->codec_tag = fourCC;
        s.scaler = sws_getContext(width, height, s.bits == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24, width, height,
                                  s.codec->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        s.frame = av_frame_alloc();
        s.frame->format = s.codec->pix_fmt;
        s.frame->width = width;
        s.frame->height = height;
        if (!s.scaler || av_frame_get_buffer(s.frame, 0) < 0)
            return Fail("No frame for the compressor");
    }
    s.packet = av_packet_alloc();
    if (avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return Fail(path + " failed to open for writing");
    if (avformat_write_header(s.format, nullptr) < 0)
        return Fail("The AVI header could not be written");
    s.headerWritten = true;
    return true;
}

bool CAviWriter::Drain(bool flush)
{
    Stream& s = *m_stream;
    if (flush && avcodec_send_frame(s.codec, nullptr) < 0)
        return false;
    for (;;) {
        const int got = avcodec_receive_packet(s.codec, s.packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.video->time_base);
        s.packet->stream_index = s.video->index;
        if (av_interleaved_write_frame(s.format, s.packet) < 0)
            return false;
    }
}

bool CAviWriter::WriteFrame(const uint8_t* bitmap)
{
    if (!m_stream || !m_stream->headerWritten || !m_error.empty())
        return Fail("The AVI file is not open");
    Stream& s = *m_stream;
    const int32_t stride = RowStride(s.width, s.bits);
    const int64_t sample = m_samples++;
    if (!s.codec) {
        const int bytes = stride * s.height;
        if (av_new_packet(s.packet, bytes) < 0)
            return Fail("No memory for an AVI frame");
        std::memcpy(s.packet->data, bitmap, static_cast<size_t>(bytes));
        s.packet->pts = s.packet->dts = sample;
        s.packet->duration = 1;
        s.packet->flags |= AV_PKT_FLAG_KEY;
        s.packet->stream_index = s.video->index;
        if (av_interleaved_write_frame(s.format, s.packet) < 0)
            return Fail("AVI write failed on frame " + std::to_string(sample));
        return true;
    }
    if (av_frame_make_writable(s.frame) < 0)
        return Fail("No frame for the compressor");
    // The bitmap's last row is the picture's top: read it upwards.
    const uint8_t* top = bitmap + static_cast<size_t>(s.height - 1) * static_cast<size_t>(stride);
    const uint8_t* planes[1] = {top};
    const int strides[1] = {-stride};
    sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = sample;
    if (avcodec_send_frame(s.codec, s.frame) < 0 || !Drain(false))
        return Fail("AVI write failed on frame " + std::to_string(sample));
    return true;
}

bool CAviWriter::Finish()
{
    if (!m_stream || !m_stream->headerWritten)
        return Fail("The AVI file is not open");
    Stream& s = *m_stream;
    bool ok = m_error.empty();
    if (s.codec && !Drain(true))
        ok = Fail("The compressor could not finish");
    if (av_write_trailer(s.format) < 0)
        ok = Fail("The AVI index could not be written");
    s.headerWritten = false;
    m_stream.reset();
    return ok;
}

} // namespace orvia
