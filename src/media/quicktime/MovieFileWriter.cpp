#include "media/quicktime/MovieFileWriter.h"

#include "media/quicktime/FfCodecTable.h"
#include "platform/log/Logger.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvia::qt {

namespace {

constexpr mode_t kMovieFileMode = 0644;

int16_t DescriptionInt16(const uint8_t* description, int32_t offset)
{
    int16_t value = 0;
    std::memcpy(&value, description + offset, sizeof value);
    return value;
}

OSType DescriptionCodec(const uint8_t* description)
{
    OSType value = 0;
    std::memcpy(&value, description + kImageDescriptionCodecType, sizeof value);
    return value;
}

// QuickTime's codec type as the file's four characters (first lowest).
uint32_t MovieFileTag(OSType type)
{
    return (type >> 24 & 0xFF) | (type >> 8 & 0xFF00) | (type << 8 & 0xFF0000) | (type << 24 & 0xFF000000u);
}

void CloseOutput(AVFormatContext*& format)
{
    if (!format)
        return;
    if (!(format->oformat->flags & AVFMT_NOFILE) && format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
    format = nullptr;
}

} // namespace

struct CMovieFileWriter::Muxer
{
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;

    ~Muxer()
    {
        av_packet_free(&packet);
        CloseOutput(format);
    }
};

CMovieFileWriter::CMovieFileWriter(std::string path) : m_path(std::move(path))
{
    const int file = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kMovieFileMode);
    m_created = file >= 0;
    if (file >= 0)
        ::close(file);
}

CMovieFileWriter::~CMovieFileWriter() = default;

void CMovieFileWriter::SetTrackSize(int32_t width, int32_t height)
{
    m_trackWidth = width;
    m_trackHeight = height;
}

OSErr CMovieFileWriter::OpenMuxer(OSType codec, int32_t width, int32_t height, int32_t depth)
{
    const FfCodecEntry* entry = FindFfCodec(codec);
    const AVCodec* encoder = entry ? avcodec_find_encoder_by_name(entry->encoder) : nullptr;
    if (!encoder)
        return noCodecErr;
    auto muxer = std::make_unique<Muxer>();
    if (avformat_alloc_output_context2(&muxer->format, nullptr, "mov", m_path.c_str()) < 0 || !muxer->format)
        return codecErr;
    muxer->stream = avformat_new_stream(muxer->format, nullptr);
    muxer->packet = av_packet_alloc();
    if (!muxer->stream || !muxer->packet)
        return memFullErr;
    muxer->stream->time_base = AVRational{1, m_mediaScale};
    AVCodecParameters* par = muxer->stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = encoder->id;
    par->codec_tag = MovieFileTag(codec);
    par->width = width;
    par->height = height;
    par->format = depth == 32 ? entry->pixelFormat32 : entry->pixelFormat24;
    par->bits_per_coded_sample = depth;
    if (entry->profile >= 0)
        par->profile = entry->profile;
    if (avio_open(&muxer->format->pb, m_path.c_str(), AVIO_FLAG_WRITE) < 0)
        return cantCreateSingleForkFile;
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "movie_timescale", m_movieScale, 0);
    const int written = avformat_write_header(muxer->format, &options);
    av_dict_free(&options);
    if (written < 0)
        return codecErr;
    muxer->headerWritten = true;
    m_codec = codec;
    m_muxer = std::move(muxer);
    return noErr;
}

OSErr CMovieFileWriter::AddSample(const uint8_t* description, int32_t descriptionSize, const uint8_t* data,
                                  int32_t size, TimeValue duration, bool sync)
{
    if (m_finished || !m_editing || !description || descriptionSize < kImageDescriptionSize || !data || size < 1 ||
        duration < 1)
        return paramErr;
    const OSType codec = DescriptionCodec(description);
    if (!m_muxer) {
        const int16_t width = DescriptionInt16(description, kImageDescriptionWidth);
        const int16_t height = DescriptionInt16(description, kImageDescriptionHeight);
        const int16_t depth = DescriptionInt16(description, kImageDescriptionDepth);
        if (width < 1 || height < 1)
            return badImageDescription;
        if (const OSErr opened = OpenMuxer(codec, width, height, depth); opened != noErr) {
            m_muxer.reset();
            return opened;
        }
    } else if (codec != m_codec) {
        // One sample description per track here.
        return badImageDescription;
    }
    AVPacket* packet = m_muxer->packet;
    if (av_new_packet(packet, size) < 0)
        return memFullErr;
    std::memcpy(packet->data, data, static_cast<size_t>(size));
    packet->stream_index = m_muxer->stream->index;
    packet->pts = m_duration;
    packet->dts = m_duration;
    packet->duration = duration;
    packet->flags = sync ? AV_PKT_FLAG_KEY : 0;
    // The muxer may have chosen its own time base for the track.
    av_packet_rescale_ts(packet, AVRational{1, m_mediaScale}, m_muxer->stream->time_base);
    const int written = av_write_frame(m_muxer->format, packet);
    av_packet_unref(packet);
    if (written < 0)
        return codecErr;
    m_duration += duration;
    ++m_samples;
    return noErr;
}

OSErr CMovieFileWriter::Finish()
{
    if (m_finished)
        return noErr;
    m_finished = true;
    if (!m_muxer)
        return invalidMedia; // a movie without samples
    const int ended = av_write_trailer(m_muxer->format);
    m_muxer.reset();
    return ended < 0 ? codecErr : noErr;
}

OSErr CMovieFileWriter::Flatten(const std::string& from, const std::string& to)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, from.c_str(), nullptr, nullptr) < 0)
        return invalidMovie;
    AVFormatContext* output = nullptr;
    OSErr result = noErr;
    AVPacket* packet = av_packet_alloc();
    if (avformat_find_stream_info(input, nullptr) < 0 || input->nb_streams < 1 || !packet ||
        avformat_alloc_output_context2(&output, nullptr, "mov", to.c_str()) < 0 || !output) {
        result = invalidMovie;
    }
    for (unsigned i = 0; result == noErr && i < input->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(output, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) < 0) {
            result = memFullErr;
            break;
        }
        stream->time_base = input->streams[i]->time_base;
    }
    if (result == noErr && avio_open(&output->pb, to.c_str(), AVIO_FLAG_WRITE) < 0)
        result = cantCreateSingleForkFile;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    if (result == noErr && avformat_write_header(output, &options) < 0)
        result = codecErr;
    av_dict_free(&options);
    while (result == noErr && av_read_frame(input, packet) >= 0) {
        AVStream* in = input->streams[packet->stream_index];
        av_packet_rescale_ts(packet, in->time_base, output->streams[packet->stream_index]->time_base);
        packet->pos = -1;
        if (av_write_frame(output, packet) < 0)
            result = codecErr;
        av_packet_unref(packet);
    }
    if (result == noErr && av_write_trailer(output) < 0)
        result = codecErr;
    av_packet_free(&packet);
    CloseOutput(output);
    avformat_close_input(&input);
    if (result != noErr)
        std::remove(to.c_str());
    return result;
}

} // namespace orvia::qt
