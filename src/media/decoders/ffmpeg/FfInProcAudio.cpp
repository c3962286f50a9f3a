// The whole sound of a movie: its first audio stream decoded through a
// demuxer and a decoder of its own (the pictures' demuxer may be reading at
// the same time on another thread) and resampled to 48000 Hz signed 16-bit
// interleaved, unless it already is 48000 Hz 16-bit stereo. The block grows
// with what the decoder delivers, bounded by CAudioBlock::kMaxFrames, so a
// wrong duration in the file can neither overrun it nor make it huge; a
// sound stated at a rate below 1 kHz or above 768 kHz is not extracted.

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/ffmpeg/FfInProcPrivate.h"

#include "media/decoders/ffmpeg/FfInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <vector>

namespace orvia {

namespace {

constexpr int kAudioDecoderThreads = 1;
// The sample rates of a sound that is extracted. A file may state any rate:
// the resampler's filter for one far above these would take seconds and
// gigabytes to build (its length grows with the ratio to 48 kHz), and one
// far below would make each sample thousands at 48 kHz (a small file would
// fill gigabytes).
constexpr int kLeastSourceSampleRate = 1000;
constexpr int kMostSourceSampleRate = 768000;

// The FFmpeg objects of one extraction, freed together.
struct AudioExtraction
{
    ~AudioExtraction()
    {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    AVFormatContext* format = nullptr;
    const AVStream* stream = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    bool passThrough = false;
    int channels = 0;
    std::vector<int16_t> samples;
    bool overflow = false;
};

bool OpenExtraction(const std::string& path, AudioExtraction& audio)
{
    audio.format = OpenLocalMediaFile(path);
    if (!audio.format)
        return false;
    const int index = av_find_best_stream(audio.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return false;
    audio.stream = audio.format->streams[index];
    audio.decoder = OpenStreamDecoder(audio.stream, kAudioDecoderThreads);
    audio.packet = av_packet_alloc();
    audio.frame = av_frame_alloc();
    if (!audio.decoder || !audio.packet || !audio.frame)
        return false;
    audio.channels = audio.decoder->ch_layout.nb_channels;
    if (audio.channels < 1 || audio.channels > static_cast<int>(CAudioBlock::kMaxChannels) ||
        audio.decoder->sample_rate < kLeastSourceSampleRate || audio.decoder->sample_rate > kMostSourceSampleRate)
        return false;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    audio.passThrough = audio.decoder->sample_rate == static_cast<int>(CFfInProc::kAudioSampleRate) &&
                        audio.decoder->sample_fmt == AV_SAMPLE_FMT_S16 &&
                        av_channel_layout_compare(&audio.decoder->ch_layout, &stereo) == 0;
    if (audio.passThrough)
        return true;
    AVChannelLayout layout{};
    if (audio.decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, audio.channels);
    else
        av_channel_layout_copy(&layout, &audio.decoder->ch_layout);
    const int made = swr_alloc_set_opts2(&audio.resampler, &layout, AV_SAMPLE_FMT_S16,
                                         static_cast<int>(CFfInProc::kAudioSampleRate), &layout,
                                         audio.decoder->sample_fmt, audio.decoder->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    return made >= 0 && swr_init(audio.resampler) >= 0;
}

// Appends `count` converted sample frames from `source`, within the bound.
void Append(AudioExtraction& audio, const int16_t* source, int count)
{
    const size_t held = audio.samples.size() / static_cast<size_t>(audio.channels);
    size_t take = static_cast<size_t>(count);
    if (held + take > CAudioBlock::kMaxFrames) {
        take = CAudioBlock::kMaxFrames - held;
        audio.overflow = true;
    }
    audio.samples.insert(audio.samples.end(), source, source + take * static_cast<size_t>(audio.channels));
}

// Converts `frame` (null: what the resampler still holds) and appends it.
bool Resample(AudioExtraction& audio, const AVFrame* frame)
{
    const int input = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(audio.resampler, input);
    if (room < 0)
        return false;
    if (room == 0)
        return true;
    std::vector<int16_t> converted(static_cast<size_t>(room) * static_cast<size_t>(audio.channels));
    auto* out = reinterpret_cast<uint8_t*>(converted.data());
    const int produced = swr_convert(audio.resampler, &out, room,
                                     frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, input);
    if (produced < 0)
        return false;
    Append(audio, converted.data(), produced);
    return true;
}

bool TakeDecodedFrames(AudioExtraction& audio)
{
    for (;;) {
        const int received = avcodec_receive_frame(audio.decoder, audio.frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        bool ok = true;
        if (audio.passThrough)
            Append(audio, reinterpret_cast<const int16_t*>(audio.frame->data[0]), audio.frame->nb_samples);
        else
            ok = Resample(audio, audio.frame);
        av_frame_unref(audio.frame);
        if (!ok)
            return false;
    }
}

bool DecodeWholeStream(AudioExtraction& audio)
{
    while (!audio.overflow && av_read_frame(audio.format, audio.packet) >= 0) {
        const bool ours = audio.packet->stream_index == audio.stream->index;
        const int sent = ours ? avcodec_send_packet(audio.decoder, audio.packet) : 0;
        av_packet_unref(audio.packet);
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
            return false;
        if (ours && !TakeDecodedFrames(audio))
            return false;
    }
    if (avcodec_send_packet(audio.decoder, nullptr) < 0 || !TakeDecodedFrames(audio))
        return false;
    return audio.passThrough || Resample(audio, nullptr);
}

} // namespace

HRESULT CFfInProc::ExtractAudio(CAudioBlock& block)
{
    std::string path;
    {
        std::lock_guard lock(m_decoderLock);
        if (!m_video || !m_video->audio)
            return E_FAIL;
        path = m_path;
    }
    AudioExtraction audio;
    if (!OpenExtraction(path, audio) || !DecodeWholeStream(audio))
        return E_FAIL;
    const size_t frames = audio.samples.size() / static_cast<size_t>(audio.channels);
    if (frames == 0)
        return E_FAIL;
    CAudioBlock result(static_cast<uint32_t>(frames), static_cast<uint32_t>(audio.channels), kAudioSampleRate);
    if (result.IsEmpty())
        return E_OUTOFMEMORY;
    std::memcpy(result.GetSamples(), audio.samples.data(), frames * static_cast<size_t>(audio.channels) * 2);
    block = std::move(result);
    return S_OK;
}

} // namespace orvia
