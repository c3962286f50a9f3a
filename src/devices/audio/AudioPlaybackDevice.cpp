#include "devices/audio/AudioPlaybackDevice.h"

#include "devices/audio/AudioErrors.h"
#include "devices/audio/SoundControlPanel.h"
#include "devices/ports/ClipFileChooser.h"
#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>

#include <chrono>

namespace orvia::devices {

namespace {

constexpr int32_t kDestructorTimeLimitMs = 10000;
constexpr int32_t kAudioConfigureLogLevel = 7;
const char* const kClipFilesAssetKind = "CLIP FILES";

// The folder the audio file dialog opens in.
QString AudioBrowseFolder(const QString& clipPath)
{
    CMainFrame* frame = Service<CMainFrame>();
    const bool custom = frame && frame->Preferences().IsCustomAssetPath(AssetKind::ClipFiles);
    if (frame && (clipPath.isEmpty() || custom))
        return frame->GetAssetDirectory(QString::fromLatin1(kClipFilesAssetKind));
    return QFileInfo(clipPath).absolutePath();
}

} // namespace

CAudioHardware::CAudioHardware(SinkMaker makeSink) : m_makeSink(std::move(makeSink))
{
}

CAudioHardware::~CAudioHardware()
{
    Shutdown(kDestructorTimeLimitMs);
    std::lock_guard<std::mutex> lock(m_workerLock);
    m_worker.reset();
}

CAudioHWThread& CAudioHardware::Worker()
{
    std::lock_guard<std::mutex> lock(m_workerLock);
    if (!m_worker)
        m_worker = std::make_unique<CAudioHWThread>(m_makeSink);
    return *m_worker;
}

bool CAudioHardware::Request(AudioRequest request, const std::string& file)
{
    const int32_t result = Worker().Run(request, file);
    m_lastError.store(result);
    return result == kAudioOk;
}

bool CAudioHardware::Load(int32_t, const std::string& clipName, int32_t, int32_t, int32_t, int32_t, int32_t,
                          int32_t)
{
    return Request(AudioRequest::Open, clipName);
}

bool CAudioHardware::Play(int32_t, int32_t, int32_t, int32_t, bool)
{
    return Request(AudioRequest::Play);
}

bool CAudioHardware::PreRoll(int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

bool CAudioHardware::Stop(int32_t)
{
    return Request(AudioRequest::Stop);
}

bool CAudioHardware::GoTo(int32_t, int32_t)
{
    return Request(AudioRequest::CueToStart);
}

int32_t CAudioHardware::GetTimeCode(int32_t)
{
    return 0;
}

bool CAudioHardware::Connected(int32_t)
{
    return Request(AudioRequest::TestOutput);
}

bool CAudioHardware::Jog(int32_t, int32_t)
{
    return true;
}

bool CAudioHardware::FastFwd(int32_t)
{
    return true;
}

bool CAudioHardware::Rewind(int32_t port)
{
    return GoTo(port, 0);
}

bool CAudioHardware::StepForward(int32_t)
{
    return true;
}

bool CAudioHardware::StepBack(int32_t)
{
    return true;
}

bool CAudioHardware::Browse(QString& clipPath)
{
    IClipFileChooser* dialog = Service<IClipFileChooser>();
    const QString chosen = dialog ? dialog->ChooseExistingFile({QStringLiteral("Select Audio File"),
                                                                QStringLiteral("Waveform Files (*.wav)"),
                                                                AudioBrowseFolder(clipPath), QStringLiteral("wav")})
                                  : QString();
    clipPath = chosen;
    return !chosen.isEmpty();
}

bool CAudioHardware::Configure(int32_t&)
{
    std::string error;
    if (RunSoundControlPanel(SoundControlPanelCommand(), &error))
        return true;
    CLogger::Instance().Log(kAudioConfigureLogLevel, "Main", "Sound control panel: %s", error.c_str());
    return false;
}

int32_t CAudioHardware::ClipExists(const std::string& clipName)
{
    return QFileInfo(QString::fromStdString(clipName)).isFile() ? 1 : 0;
}

QString CAudioHardware::GetErrorText() const
{
    return AudioErrorText(m_lastError.load());
}

bool CAudioHardware::IsPlaying()
{
    return Worker().IsPlaying();
}

std::string CAudioHardware::OpenAlias()
{
    return Worker().OpenAlias();
}

bool CAudioHardware::Shutdown(int32_t timeLimitMs)
{
    std::unique_lock<std::mutex> lock(m_workerLock);
    if (!m_worker)
        return true;
    // The worker cannot wait for its own close.
    if (m_worker->IsWorkerThread())
        return false;
    std::future<int32_t> closed = m_worker->Post(AudioRequest::Close);
    bool inTime = true;
    if (timeLimitMs < 0)
        closed.wait();
    else
        inTime = closed.wait_for(std::chrono::milliseconds(timeLimitMs)) == std::future_status::ready;
    if (!inTime)
        return false;
    m_lastError.store(closed.get());
    if (timeLimitMs >= 0)
        m_worker.reset();
    return true;
}

} // namespace orvia::devices
