#pragma once

// CAudioHardware: the clip device "Audio Hardware": sound files (RIFF/WAVE,
// and the sound of ".avi" movies through the movie decoder) loaded, cued,
// played and stopped like a clip on a deck. All the work runs
// on its worker (AudioHWThread.h), made on first use and ended by Shutdown;
// the device keeps the last request's error code for GetErrorText.

#include "devices/AllHardware.h"
#include "devices/audio/AudioHWThread.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace orvia::devices {

class CAudioHardware : public CAllHardware
{
public:
    using SinkMaker = CAudioHWThread::SinkMaker;

    explicit CAudioHardware(SinkMaker makeSink);
    ~CAudioHardware() override;
    CAudioHardware(const CAudioHardware&) = delete;
    CAudioHardware& operator=(const CAudioHardware&) = delete;

    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override;
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override;
    bool PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Stop(int32_t port) override;
    // Cues the open file to its start, whatever the frame.
    bool GoTo(int32_t port, int32_t frame) override;
    int32_t GetTimeCode(int32_t port) override;
    // The machine has a usable sound output (or a file is open).
    bool Connected(int32_t port) override;
    // A sound has no record, jog or shuttle: jog, fast forward and the
    // steps do nothing and answer true; rewind cues to the start.
    bool Jog(int32_t port, int32_t speed) override;
    bool FastFwd(int32_t port) override;
    bool Rewind(int32_t port) override;
    bool StepForward(int32_t port) override;
    bool StepBack(int32_t port) override;
    // "Select Audio File" (IClipFileChooser): in the clip's folder, or in
    // the clip files' asset folder when the clip path is empty or the
    // asset folders are custom. Cancel empties the path.
    bool Browse(QString& clipPath) override;
    // Runs the "Sound Control Panel" setting (SoundControlPanel.h) and
    // waits for it to end.
    bool Configure(int32_t& port) override;
    QString ClipTitle() const override { return QStringLiteral("Wa&ve"); }
    // A sound file is chosen through "&Browse" and plays whole: the panel's
    // time-code fields and "Play to &End" do not apply.
    bool CanBrowse() override { return true; }
    bool CanUseTimecodeFields() override { return false; }
    bool CanPlayToEnd() override { return false; }
    int32_t ClipExists(const std::string& clipName) override;
    QString GetErrorText() const override;
    bool Shutdown(int32_t timeLimitMs) override;
    bool IsAudioDevice() const override { return true; }
    bool IsPlaying() override;
    void SetCurrentOwner(int32_t owner) override { m_currentOwner.store(owner); }
    bool IsCurrentOwner(int32_t owner) const override { return m_currentOwner.load() == owner; }

    int32_t GetLastError() const { return m_lastError.load(); }
    // The worker's alias of the open file; empty without one.
    std::string OpenAlias();

private:
    CAudioHWThread& Worker();
    bool Request(AudioRequest request, const std::string& file = {});

    SinkMaker m_makeSink;
    std::mutex m_workerLock; // guards m_worker's creation and end
    std::unique_ptr<CAudioHWThread> m_worker;
    std::atomic<int32_t> m_lastError{0};
    std::atomic<int32_t> m_currentOwner{-1};
};

} // namespace orvia::devices
