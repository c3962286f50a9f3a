#pragma once

// What FFmpeg reads of a written movie's first stream: its four-character
// tag (first character lowest), coded depth, time scale and the duration
// of each sample. For the tests of the movie writers.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::test {

struct WrittenMovieStream
{
    uint32_t tag = 0;
    int depth = 0;
    int timeScale = 0;
    std::vector<int64_t> durations;
};

inline WrittenMovieStream ReadWrittenMovieStream(const std::string& path)
{
    WrittenMovieStream movie;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0)
        return movie;
    avformat_find_stream_info(format, nullptr);
    if (format->nb_streams > 0) {
        movie.tag = format->streams[0]->codecpar->codec_tag;
        movie.depth = format->streams[0]->codecpar->bits_per_coded_sample;
        movie.timeScale = format->streams[0]->time_base.den;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == 0)
            movie.durations.push_back(packet->duration);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return movie;
}

} // namespace orvia::test
