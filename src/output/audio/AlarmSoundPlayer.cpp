#include "output/audio/AlarmSoundPlayer.h"

#include "platform/log/Logger.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <utility>

namespace orvia {

namespace {

// Frames written at a time, so that a stop is noticed soon.
constexpr int64_t kChunkFrames = 2048;

class AlsaPcmSink : public IPcmSink
{
public:
    explicit AlsaPcmSink(std::string device) : m_device(std::move(device)) {}
    ~AlsaPcmSink() override { Close(); }
    bool Open(int32_t channels, int32_t sampleRate, int32_t bitsPerSample) override
    {
        Close();
        if (snd_pcm_open(&m_pcm, m_device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            m_pcm = nullptr;
            return false;
        }
        const snd_pcm_format_t format = bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(m_pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                               static_cast<unsigned>(sampleRate), 1, 200000) < 0) {
            Close();
            return false;
        }
        return true;
    }
    bool Write(const uint8_t* frames, int64_t count) override
    {
        if (!m_pcm)
            return false;
        snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, frames, static_cast<snd_pcm_uframes_t>(count));
        if (written < 0)
            written = snd_pcm_recover(m_pcm, static_cast<int>(written), 1);
        return written >= 0;
    }
    void Close() override
    {
        if (!m_pcm)
            return;
        snd_pcm_drain(m_pcm);
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
    }

private:
    std::string m_device;
    snd_pcm_t* m_pcm = nullptr;
};

} // namespace

std::unique_ptr<IPcmSink> MakeAlsaPcmSink()
{
    return MakeAlsaPcmSinkFor("default");
}

std::unique_ptr<IPcmSink> MakeAlsaPcmSinkFor(const std::string& device)
{
    return std::make_unique<AlsaPcmSink>(device);
}

CAlarmSoundPlayer::CAlarmSoundPlayer(SinkMaker makeSink) : m_makeSink(std::move(makeSink)) {}

CAlarmSoundPlayer::~CAlarmSoundPlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool CAlarmSoundPlayer::PlayAsync(const QString& fileName)
{
    WaveSound sound;
    std::string error;
    if (!WaveSound::Load(fileName.toStdString(), &sound, &error)) {
        CLogger::Instance().Log(3, "Main", "Alarm sound \"%s\" not played: %s", fileName.toUtf8().constData(),
                                error.c_str());
        return false;
    }
    std::unique_ptr<IPcmSink> sink = m_makeSink ? m_makeSink() : nullptr;
    if (!sink || !sink->Open(sound.channels, sound.sampleRate, sound.bitsPerSample)) {
        CLogger::Instance().Log(3, "Main", "Alarm sound \"%s\" not played: no sound device",
                                fileName.toUtf8().constData());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back({std::move(sound), std::move(sink)});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_wake.notify_all();
    return true;
}

void CAlarmSoundPlayer::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    m_wake.wait(lock, [this] { return m_stop || (m_queue.empty() && !m_playing); });
}

void CAlarmSoundPlayer::Run()
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        Pending pending = std::move(m_queue.front());
        m_queue.pop_front();
        m_playing = true;
        lock.unlock();
        const WaveSound& sound = pending.sound;
        IPcmSink& sink = *pending.sink;
        {
            const int64_t frames = sound.FrameCount();
            for (int64_t done = 0; done < frames;) {
                {
                    std::lock_guard<std::mutex> check(m_queueLock);
                    if (m_stop)
                        break;
                }
                const int64_t count = std::min(kChunkFrames, frames - done);
                if (!sink.Write(sound.samples.data() + done * sound.FrameBytes(), count))
                    break;
                done += count;
            }
            sink.Close();
        }
        lock.lock();
        m_playing = false;
        m_wake.notify_all();
    }
}

} // namespace orvia
