#include "devices/audio/AudioHWThread.h"

#include "devices/audio/AudioErrors.h"
#include "devices/audio/MovieSound.h"
#include "output/audio/WaveSound.h"

#include <QFileInfo>

#include <algorithm>

namespace orvia::devices {

namespace {

// Frames written to the output at a time: a stop takes effect within one.
constexpr int64_t kPlaybackChunkFrames = 1024;
// The output format a device test opens.
constexpr int32_t kTestChannels = 2;
constexpr int32_t kTestSampleRate = 48000;
constexpr int32_t kTestBitsPerSample = 16;

} // namespace

struct CAudioHWThread::OpenSound
{
    std::string path;
    WaveSound sound;
    // The frame the next play starts from.
    std::atomic<int64_t> position{0};
    bool atStart = true;
    bool played = false;
};

CAudioHWThread::CAudioHWThread(SinkMaker makeSink) : m_makeSink(std::move(makeSink))
{
    m_thread = std::thread([this] { Loop(); });
}

CAudioHWThread::~CAudioHWThread()
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::future<int32_t> CAudioHWThread::Post(AudioRequest request, const std::string& file)
{
    Pending pending{request, file, {}};
    std::future<int32_t> result = pending.done.get_future();
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(std::move(pending));
    }
    m_wake.notify_one();
    return result;
}

int32_t CAudioHWThread::Run(AudioRequest request, const std::string& file)
{
    return Post(request, file).get();
}

std::string CAudioHWThread::OpenAlias() const
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_alias;
}

void CAudioHWThread::Loop()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty()) {
            lock.unlock();
            Close();
            return;
        }
        Pending pending = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        pending.done.set_value(Execute(pending.request, pending.file));
    }
}

int32_t CAudioHWThread::Execute(AudioRequest request, const std::string& file)
{
    switch (request) {
    case AudioRequest::Open:
        return Open(file);
    case AudioRequest::Play:
        return Play();
    case AudioRequest::Stop:
        if (m_sound && m_sound->played)
            StopPlayback();
        return kAudioOk;
    case AudioRequest::CueToStart:
        return CueToStart();
    case AudioRequest::Close:
        Close();
        return kAudioOk;
    case AudioRequest::TestOutput:
        return TestOutput();
    }
    return kAudioOk;
}

int32_t CAudioHWThread::Open(const std::string& file)
{
    if (m_sound && m_sound->path == file)
        return CueToStart();
    if (m_sound) {
        if (m_sound->played)
            StopPlayback();
        Close();
    }
    std::string alias;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        alias = kAliasPrefix + std::to_string(m_aliasCounter++);
    }
    if (!QFileInfo::exists(QString::fromStdString(file)))
        return kAudioFileNotFound;
    auto sound = std::make_unique<OpenSound>();
    std::string error;
    const bool loaded = IsMovieSoundFile(file) ? LoadMovieSound(file, &sound->sound, &error)
                                               : WaveSound::Load(file, &sound->sound, &error);
    if (!loaded || sound->sound.FrameBytes() <= 0)
        return kAudioUnsupportedFile;
    sound->path = file;
    m_sound = std::move(sound);
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_alias = alias;
    return kAudioOk;
}

int32_t CAudioHWThread::Play()
{
    if (!m_sound)
        return kAudioDeviceNotReady;
    if (m_playing.load() && m_playback.joinable())
        return kAudioOk;
    if (m_playback.joinable())
        m_playback.join();
    std::unique_ptr<IPcmSink> sink = m_makeSink ? m_makeSink() : nullptr;
    const WaveSound& sound = m_sound->sound;
    if (!sink || !sink->Open(sound.channels, sound.sampleRate, sound.bitsPerSample))
        return kAudioCannotOpenOutput;
    m_sound->played = true;
    m_sound->atStart = false;
    m_abortPlayback.store(false);
    m_ignoreNextNotice.store(false);
    m_playing.store(true);
    m_playback = std::thread([this, owned = std::move(sink)]() mutable { PlaybackRun(std::move(owned)); });
    return kAudioOk;
}

void CAudioHWThread::PlaybackRun(std::unique_ptr<IPcmSink> sink)
{
    const WaveSound& sound = m_sound->sound;
    const int64_t total = sound.FrameCount();
    const int64_t frameBytes = sound.FrameBytes();
    while (!m_abortPlayback.load()) {
        const int64_t from = m_sound->position.load();
        if (from >= total)
            break;
        const int64_t count = std::min(kPlaybackChunkFrames, total - from);
        if (!sink->Write(sound.samples.data() + from * frameBytes, count))
            break;
        m_sound->position.store(from + count);
    }
    sink->Close();
    EndNotice();
}

void CAudioHWThread::EndNotice()
{
    if (!m_noticesEnabled.load() || !m_playing.load())
        return;
    // A stop asked for its own end notice to be ignored: only a clip that
    // plays to its end changes the playing state here.
    if (m_ignoreNextNotice.exchange(false))
        return;
    m_playing.store(false);
}

void CAudioHWThread::StopPlayback()
{
    if (m_playing.load())
        m_ignoreNextNotice.store(true);
    m_abortPlayback.store(true);
    if (m_playback.joinable())
        m_playback.join();
    m_ignoreNextNotice.store(false);
    m_playing.store(false);
}

int32_t CAudioHWThread::CueToStart()
{
    if (!m_sound)
        return kAudioDeviceNotReady;
    if (m_sound->atStart)
        return kAudioOk;
    StopPlayback();
    m_sound->position.store(0);
    m_sound->atStart = true;
    return kAudioOk;
}

void CAudioHWThread::Close()
{
    StopPlayback();
    m_sound.reset();
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_alias.clear();
}

int32_t CAudioHWThread::TestOutput()
{
    if (m_sound)
        return kAudioOk;
    std::unique_ptr<IPcmSink> sink = m_makeSink ? m_makeSink() : nullptr;
    if (!sink || !sink->Open(kTestChannels, kTestSampleRate, kTestBitsPerSample))
        return kAudioCannotOpenOutput;
    sink->Close();
    return kAudioOk;
}

} // namespace orvia::devices
