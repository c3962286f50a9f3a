#pragma once

// CAudioHWThread: the audio device's worker. Every request (open the
// requested file, play, stop, cue to the start, close, test the output)
// runs on this one thread in posting order; each caller gets a completion
// of its own with the request's result code (AudioErrors.h), so two callers
// never see each other's answer. A play runs on a playback thread of its
// own that writes the samples to the output; when it ends, by reaching the
// end of the file or by a stop, it sends one end notice, which clears the
// playing state unless the stop asked for the notice to be ignored.

#include "output/audio/AlarmSoundPlayer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvia::devices {

enum class AudioRequest
{
    Play,
    Open,
    Close,
    Stop,
    CueToStart,
    TestOutput
};

class CAudioHWThread
{
public:
    using SinkMaker = std::function<std::unique_ptr<IPcmSink>()>;
    // The alias of each open: this text and the open counter.
    static constexpr const char* kAliasPrefix = "Audio Hardware";

    explicit CAudioHWThread(SinkMaker makeSink);
    ~CAudioHWThread();
    CAudioHWThread(const CAudioHWThread&) = delete;
    CAudioHWThread& operator=(const CAudioHWThread&) = delete;

    // Posts the request and waits for its own result. `file` is the file
    // an open names.
    int32_t Run(AudioRequest request, const std::string& file = {});
    // Posts the request; the future holds its result.
    std::future<int32_t> Post(AudioRequest request, const std::string& file = {});

    bool IsWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    bool IsPlaying() const { return m_playing.load(); }
    void SetPlaying(bool playing) { m_playing.store(playing); }
    // The end notices are handled (true) or dropped.
    void EnableNotices(bool enabled) { m_noticesEnabled.store(enabled); }
    // The alias of the open file ("Audio Hardware0", ...); empty when none.
    std::string OpenAlias() const;

private:
    struct Pending
    {
        AudioRequest request;
        std::string file;
        std::promise<int32_t> done;
    };

    void Loop();
    int32_t Execute(AudioRequest request, const std::string& file);
    int32_t Open(const std::string& file);
    int32_t Play();
    void StopPlayback();
    int32_t CueToStart();
    void Close();
    int32_t TestOutput();
    void PlaybackRun(std::unique_ptr<IPcmSink> sink);
    void EndNotice();

    SinkMaker m_makeSink;

    // Worker state: touched on the worker only (the playback thread reads
    // the sound, which no request changes while it plays).
    struct OpenSound;
    std::unique_ptr<OpenSound> m_sound;
    int32_t m_aliasCounter = 0;
    std::string m_alias;
    std::thread m_playback;
    std::atomic<bool> m_abortPlayback{false};

    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_noticesEnabled{true};
    std::atomic<bool> m_ignoreNextNotice{false};

    mutable std::mutex m_queueLock; // guards m_queue, m_quit, m_alias and m_aliasCounter reads
    std::condition_variable m_wake;
    std::deque<Pending> m_queue;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace orvia::devices
