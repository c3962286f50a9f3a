#pragma once

// CAlarmSoundPlayer: the program's player of down timers' alarm sounds
// (IAlarmSound). A sound file (RIFF/WAVE PCM) is read and checked on the
// caller's thread; it then plays on the player's own thread through a PCM
// sink (the default ALSA device unless another sink is given), so the
// caller never waits for it. A new alarm while one plays starts after it;
// the destructor stops what plays and waits for the thread.

#include "objects2d/ports/AlarmSound.h"
#include "output/audio/WaveSound.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvia {

// Where the samples go: one sound at a time.
class IPcmSink
{
public:
    virtual ~IPcmSink() = default;
    virtual bool Open(int32_t channels, int32_t sampleRate, int32_t bitsPerSample) = 0;
    // Writes whole frames; false when the device failed.
    virtual bool Write(const uint8_t* frames, int64_t count) = 0;
    virtual void Close() = 0;
};

// The default sink: the "default" ALSA playback device.
std::unique_ptr<IPcmSink> MakeAlsaPcmSink();
// The ALSA playback device of that name ("default", "null", "hw:0,0", ...).
std::unique_ptr<IPcmSink> MakeAlsaPcmSinkFor(const std::string& device);

class CAlarmSoundPlayer : public IAlarmSound
{
public:
    using SinkMaker = std::function<std::unique_ptr<IPcmSink>()>;
    explicit CAlarmSoundPlayer(SinkMaker makeSink = &MakeAlsaPcmSink);
    ~CAlarmSoundPlayer() override;
    CAlarmSoundPlayer(const CAlarmSoundPlayer&) = delete;
    CAlarmSoundPlayer& operator=(const CAlarmSoundPlayer&) = delete;

    // Starts the sound; false (logged) for a file that is no playable sound
    // or when no sink opens.
    bool PlayAsync(const QString& fileName) override;
    // Waits until every sound started has played (tests, shutdown).
    void WaitIdle();

private:
    void Run();

    // A sound with the sink opened for it.
    struct Pending
    {
        WaveSound sound;
        std::unique_ptr<IPcmSink> sink;
    };

    SinkMaker m_makeSink;
    std::mutex m_queueLock;  // guards m_queue, m_playing and m_stop
    std::condition_variable m_wake;
    std::deque<Pending> m_queue;
    bool m_playing = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace orvia
