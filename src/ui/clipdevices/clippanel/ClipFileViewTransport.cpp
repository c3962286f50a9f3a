// The clip control panel's load, transport, record, scrub and play clip,
// and the "AVI Properties" dialog's calls.

#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "ui/clipdevices/clippanel/ClipFileViewPrivate.h"

#include "devices/AllHardware.h"
#include "devices/DeviceNames.h"
#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/boardplayer/BoardPlayerRecorder.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "ui/clipdevices/AVIKeyDelay.h"
#include "ui/clipdevices/DeviceDialogWaitCursor.h"
#include "ui/controls/TimeCode.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int32_t kClipPanelNoRange = -1;
constexpr int32_t kPluginLoadFlags = 0x23;
constexpr int32_t kPluginPlayToEndFlags = 0x63;
constexpr int32_t kAudioLoadFlags = 0x2;
// Scrub-mode status texts' colours (0x00BBGGRR).
constexpr uint32_t kScrubOffColour = 0x00C000;
constexpr uint32_t kScrubOnColour = 0x0000C0;
constexpr uint32_t kServerStatusColour = 0x000000;
constexpr float kTenthOfASecond = 0.1f;
constexpr float kMissingFieldRate = 29.97f;

} // namespace

void CClipFileView::WaitPumping(int32_t milliseconds)
{
    orvia::WaitPumping([] { return false; }, static_cast<uint32_t>(milliseconds));
}

QString CClipFileView::DeviceError(const QString& prefix) const
{
    const QString error = m_state->device ? m_state->device->GetErrorText() : QString();
    return error.isEmpty() ? prefix : prefix + QLatin1Char('\n') + error;
}

// ---- loading ----

void CClipFileView::EnsureClipLoaded()
{
    ClipFileViewState& s = *m_state;
    if (s.LoadStatus() == orvia::devices::ClipLoadStatus::PanelLoaded || !s.device)
        return;
    CDeviceDialogWaitCursor wait;
    if (IsBoardPlayer())
        LoadOnClipPlayer(s.clipId, s.audio, s.video, 0, 0, 0, s.keyDelay, s.audioDelay);
    else
        s.device->Load(s.selectedPort, s.clipId.toStdString(), orvia::devices::MakeClipFlags(s.audio, s.video, false),
                       0, 0, 0, s.keyDelay, s.audioDelay);
    s.ForgetLastCuedClip();
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::PanelLoaded);
}

bool CClipFileView::LoadOnClipPlayer(const QString& clipId, bool audio, bool video, int32_t inPoint, int32_t outPoint,
                                     int32_t offset, int32_t keyDelay, int32_t audioDelay)
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return false;
    s.device->RebuildPlaybackGraph();
    (*m_state->shared).scrubMode = false;
    UpdateScrubControls();
    const bool loaded = s.device->Load(s.selectedPort, clipId.toStdString(),
                                       orvia::devices::MakeClipFlags(audio, video, false), inPoint, outPoint, offset,
                                       keyDelay, audioDelay);
    if (loaded) {
        s.shuttle->setRange(0, s.device->GetDuration());
        s.shuttle->setValue(0);
    }
    return loaded;
}

void CClipFileView::LoadOnClipServer(int32_t flags)
{
    ClipFileViewState& s = *m_state;
    if (s.clipId.isEmpty())
        return;
    s.keyDelay = s.audioDelay = s.loopFrame = 0;
    s.ForgetLastCuedClip();
    if (s.clipServerState)
        s.device->Stop(0);
    if (!s.device->Load(s.selectedPort, s.clipId.toStdString(), flags, 0, 0, 0, s.keyDelay, s.audioDelay)) {
        ClipPanelMessage(DeviceError(QStringLiteral("Quelta Event ") + s.clipId + QStringLiteral(" could not be loaded")),
                        orvia::PromptIcon::Error);
        return;
    }
    s.inPoint = 0;
    if (!s.clipServerState) {
        s.inPoint = s.device->GetTimeCode(0);
        s.device->GoTo(0, s.inPoint);
    }
    s.outPoint = s.inPoint + s.device->GetDuration() - 1;
    // The status line says which server holds the event.
    const std::string host = s.device->GetHostName();
    if (s.host.statusText && !host.empty())
        s.host.statusText(QStringLiteral("Clip server event %1 loaded from %2").arg(s.clipId, QString::fromStdString(host)),
                          kServerStatusColour);
}

void CClipFileView::LoadOnAudio()
{
    ClipFileViewState& s = *m_state;
    if (s.clipId.isEmpty())
        return;
    s.keyDelay = s.audioDelay = s.loopFrame = 0;
    if (!s.device->Load(s.selectedPort, s.clipId.toStdString(), kAudioLoadFlags, 0, 0, 0, 0, 0)) {
        ClipPanelMessage(DeviceError(s.clipId + QStringLiteral(" could not be loaded")), orvia::PromptIcon::Error);
        return;
    }
    s.outPoint = CClipData::kToEnd;
    s.playToEnd = true;
    s.audio = true;
    s.video = false;
    s.inPoint = 0;
}

void CClipFileView::LoadOnPlugin(int32_t flags)
{
    ClipFileViewState& s = *m_state;
    flags |= s.playToEnd ? kPluginPlayToEndFlags : kPluginLoadFlags;
    if (!s.device->Load(s.selectedPort, s.clipId.toStdString(), flags, 0, 0, 0, s.keyDelay, s.audioDelay)) {
        ClipPanelMessage(s.device->ClipTitle() + s.clipId + QStringLiteral(" could not be loaded"),
                        orvia::PromptIcon::Error);
        return;
    }
    s.inPoint = s.device->GetTrimIn();
    s.outPoint = s.device->GetTrimOut();
    s.loop = s.device->GetLoop();
    s.audio = s.video = true;
}

void CClipFileView::LoadOnPlayer()
{
    ClipFileViewState& s = *m_state;
    orvia::devices::CAllHardware& device = *s.device;
    if (!device.Connected(0)) {
        const QString error = device.GetErrorText();
        ClipPanelMessage(error.isEmpty() ? QString::fromLatin1(kInternalClipPlayer) + QStringLiteral(" is not available")
                                        : error,
                        orvia::PromptIcon::Error);
        return;
    }
    if (s.clipId.isEmpty() || device.ClipExists(s.clipId.toStdString()) != 1) {
        const QString error = device.GetErrorText();
        ClipPanelMessage(error.isEmpty() || s.clipId.isEmpty()
                            ? QStringLiteral("AVI File %1 Does Not Exist").arg(s.clipId)
                            : error,
                        orvia::PromptIcon::Error);
        return;
    }
    if (!LoadOnClipPlayer(s.clipId, s.audio, s.video, 0, 0, 0, s.keyDelay, s.audioDelay)) {
        ClipPanelMessage(s.clipId + QStringLiteral(" could not be loaded\n"), orvia::PromptIcon::Error);
        return;
    }
    const int32_t minimum = orvia::devices::CBoardPlayerHardware::kMinimumCutListFrames;
    if (device.GetDuration() > minimum) {
        s.ForgetLastCuedClip();
        s.SetLoadStatus(orvia::devices::ClipLoadStatus::PanelLoaded);
        s.outPoint = device.GetDuration() - 1;
        s.inPoint = 0;
    } else {
        ClipPanelMessage(QStringLiteral("File cannot be loaded.  Length must be greater than %1 frames").arg(minimum),
                        orvia::PromptIcon::Error);
    }
}

void CClipFileView::OnLoad()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    CDeviceDialogWaitCursor wait;
    ReadControls();
    const int32_t flags = orvia::devices::MakeClipFlags(s.audio, s.video, false);
    if (s.device->IsClipServerDdr())
        LoadOnClipServer(flags);
    else if (IsAudio() || IsEmbeddedAudio())
        LoadOnAudio();
    else if (s.device->IsPlugin())
        LoadOnPlugin(flags);
    else
        LoadOnPlayer();
    SetTimeCodeControl(kInPoint, s.inPoint);
    SetTimeCodeControl(kOutPoint, s.outPoint == CClipData::kToEnd ? 0 : s.outPoint);
    ShowValues();
    if (s.device)
        s.device->GoTo(0, 0);
}

void CClipFileView::OnBrowse()
{
    ClipFileViewState& s = *m_state;
    if (!s.device || !s.device->CanBrowse())
        return;
    ClipPanelShared& shared = (*m_state->shared);
    QString path = shared.lastBrowseFolder;
    if (!s.device->Browse(path) || path.isEmpty())
        return;
    RestorePanelFromClip(false);
    s.clipId = path;
    s.clipIdEdit->setText(path);
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    shared.lastBrowseFolder = slash >= 0 ? path.left(slash + 1) : QString();
    OnLoad();
}

void CClipFileView::OnClear()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    s.device->Clear(s.device->IsPlugin() ? -1 : s.channelValue);
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
    s.clipId.clear();
    s.clipIdEdit->clear();
}

// ---- transport ----

void CClipFileView::RunMove(const std::function<bool(orvia::devices::CAllHardware&, int32_t)>& move)
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    EnsureClipLoaded();
    s.shuttle->setValue(0);
    if (move(*s.device, s.selectedPort))
        StartPositionTimer();
    else
        StopPositionTimer();
}

void CClipFileView::OnRewind()
{
    RunMove([](orvia::devices::CAllHardware& device, int32_t port) { return device.Rewind(port); });
}

void CClipFileView::OnStepBack()
{
    RunMove([](orvia::devices::CAllHardware& device, int32_t port) { return device.StepBack(port); });
}

void CClipFileView::OnStepForward()
{
    RunMove([](orvia::devices::CAllHardware& device, int32_t port) { return device.StepForward(port); });
}

void CClipFileView::OnFastForward()
{
    RunMove([](orvia::devices::CAllHardware& device, int32_t port) { return device.FastFwd(port); });
}

void CClipFileView::GoToField(int32_t id)
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    EnsureClipLoaded();
    const int32_t frame = GetTimeCodeControl(id);
    if (s.device->GoTo(s.selectedPort, frame))
        StartPositionTimer();
    else
        StopPositionTimer();
}

void CClipFileView::OnGoToPosition()
{
    GoToField(kPosition);
}

void CClipFileView::OnGoToIn()
{
    GoToField(kInPoint);
}

void CClipFileView::OnGoToOut()
{
    GoToField(kOutPoint);
}

void CClipFileView::OnMarkIn()
{
    m_state->inPoint = GetTimeCodeControl(kPosition);
    SetTimeCodeControl(kInPoint, m_state->inPoint);
}

void CClipFileView::OnMarkOut()
{
    m_state->outPoint = GetTimeCodeControl(kPosition);
    SetTimeCodeControl(kOutPoint, m_state->outPoint);
}

void CClipFileView::OnStop()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    s.device->Stop(s.selectedPort);
    s.ForgetLastCuedClip();
    if (!IsBoardPlayer())
        s.shuttle->setValue(0);
    SetRecordIcon(kIconRecordOff);
    ClearTransportFlags();
    StopPositionTimer();
    // The deck settles before its jog is let go; the window keeps working.
    QPointer<CClipFileView> alive(this);
    WaitPumping(kDeckSettleMs);
    if (alive && m_state->device)
        m_state->device->Jog(m_state->selectedPort, 0);
}

void CClipFileView::AfterPlay(bool played)
{
    ClipFileViewState& s = *m_state;
    if (played) {
        s.playing = true;
        StartPositionTimer();
        return;
    }
    ClearTransportFlags();
    StopPositionTimer();
    SetRecordIcon(kIconRecordOff);
}

void CClipFileView::OnPlay()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    if (s.recordArmed) {
        s.device->Record(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange);
        (*m_state->shared).blinkCounter = ClipPanelShared::kBlinkAtOnce;
        (*m_state->shared).blinkPhase = true;
        s.recording = true;
        s.recordArmed = false;
        s.playing = true;
        StartPositionTimer();
        return;
    }
    EnsureClipLoaded();
    QPointer<CClipFileView> alive(this);
    OnStop();
    if (!alive || !m_state->device)
        return;
    const bool played = m_state->device->Play(m_state->selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange, false);
    AfterPlay(played);
    m_state->watchingAudio = played && IsAudio();
}

void CClipFileView::OnRecord()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    ClipPanelShared& shared = (*m_state->shared);
    if (s.deviceLabel == QLatin1String(kInternalClipPlayer)) {
        CDeviceDialogWaitCursor wait;
        OnStop();
        s.device->Shutdown(-1);
        orvia::devices::CBoardPlayerRecorder().RunRecorder();
        s.device->Initialize(-1);
        s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
        return;
    }
    if (s.device->IsPlugin()) {
        s.device->Record(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange);
        return;
    }
    if (s.recording && s.playing) {
        OnStop();
        return;
    }
    const bool on = !(s.recording || s.recordArmed);
    if (on && s.playing) {
        s.device->Record(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange);
        shared.blinkPhase = true;
        s.recording = true;
        s.recordArmed = false;
    } else if (on) {
        // Armed: the next play records.
        s.recordArmed = true;
        shared.blinkPhase = false;
    } else {
        s.recording = false;
        s.recordArmed = false;
        shared.blinkPhase = false;
    }
    shared.blinkCounter = ClipPanelShared::kBlinkAtOnce;
    UpdateRecordIcon(s.recording || s.recordArmed);
}

void CClipFileView::OnTimer()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    if (s.device->IsClipServerDdr()) {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != window() && !isAncestorOf(focus) && focus != this))
            return;
    }
    RefreshPosition();
    if (s.recording || s.recordArmed)
        UpdateRecordIcon(true);
    if (s.stopAtOut) {
        const float rate = s.position ? s.position->GetFrameRate() : kMissingFieldRate;
        const int32_t position = GetTimeCodeControl(kPosition);
        if (position + static_cast<int32_t>(rate * kTenthOfASecond) >= s.outPoint) {
            OnStop();
            return;
        }
    }
    // The audio device's end of playback: stopped and back at the in point.
    if (s.watchingAudio && s.playing && !s.device->IsPlaying()) {
        OnStop();
        if (m_state->device)
            m_state->device->GoTo(m_state->selectedPort, m_state->inPoint);
    }
}

void CClipFileView::OnShuttle(int32_t position, bool released)
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    if (released && !IsBoardPlayer()) {
        OnStop();
        return;
    }
    s.shuttlePosition = position;
    if (IsBoardPlayer()) {
        if (s.device->IsScrubbing())
            s.device->GoTo(s.selectedPort, position);
    } else if (!s.device->Jog(s.selectedPort, position)) {
        s.shuttle->setValue(0);
    }
    StartPositionTimer();
}

void CClipFileView::OnScrub()
{
    ClipFileViewState& s = *m_state;
    if (!s.device || !IsBoardPlayer())
        return;
    CDeviceDialogWaitCursor wait;
    ClipPanelShared& shared = (*m_state->shared);
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
    EnsureClipLoaded();
    if (shared.scrubMode) {
        shared.scrubMode = false;
        if (s.host.statusText)
            s.host.statusText(QStringLiteral("Scrub Mode Disabled"), kScrubOffColour);
    } else {
        s.device->EnableScrubbing();
        shared.scrubMode = true;
        if (s.host.statusText)
            s.host.statusText(QStringLiteral("Scrub Mode Enabled"), kScrubOnColour);
    }
    UpdateScrubControls();
}

void CClipFileView::OnLoop()
{
    ClipFileViewState& s = *m_state;
    s.loop = s.loopBox->isChecked();
    s.clip.SetLoop(s.loop);
    if (!s.device || IsBoardPlayer())
        return;
    s.device->Stop(0);
    s.shuttle->setValue(0);
    s.device->GoTo(0, 0);
}

// ---- play clip ----

void CClipFileView::PlayClipOnce(int32_t end)
{
    ClipFileViewState& s = *m_state;
    bool played = false;
    if (IsBoardPlayer()) {
        LoadOnClipPlayer(s.clipId, s.audio, s.video, s.inPoint, s.outPoint, 0, s.keyDelay, s.audioDelay);
        played = s.device->Play(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange, false);
        s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
    } else if (s.device->IsClipServerDdr()) {
        EnsureClipLoaded();
        played = s.device->Play(s.selectedPort, s.inPoint, end, kClipPanelNoRange, s.loop);
    } else if (IsAudio()) {
        EnsureClipLoaded();
        s.device->GoTo(s.selectedPort, s.inPoint);
        played = s.device->Play(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange, false);
    } else {
        QPointer<CClipFileView> alive(this);
        OnStop();
        if (!alive || !m_state->device)
            return;
        s.device->GoTo(s.selectedPort, s.inPoint);
        WaitPumping(kDeckSettleMs);
        if (!alive || !m_state->device)
            return;
        played = s.device->Play(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange, false);
        AfterPlay(played);
        // Stopped by the position timer at the out point.
        m_state->stopAtOut = played;
        return;
    }
    AfterPlay(played);
    m_state->watchingAudio = played && IsAudio();
}

void CClipFileView::PlayClipLooped(int32_t flags, int32_t end)
{
    ClipFileViewState& s = *m_state;
    if (!IsBoardPlayer()) {
        s.device->Load(s.selectedPort, s.clipId.toStdString(), flags, s.inPoint, end, 0, s.keyDelay, s.audioDelay);
        s.device->SetLoopIn(s.loopFrame);
    } else {
        LoadOnClipPlayer(s.clipId, s.audio, s.video, s.inPoint, end, 0, s.keyDelay, s.audioDelay);
        const int32_t last = end == kClipPanelNoRange ? s.device->GetDuration() : end;
        if (s.loopFrame == 0) {
            s.device->Load(s.selectedPort, s.clipId.toStdString(), flags, s.inPoint, end, 0, s.keyDelay,
                           s.audioDelay);
            s.device->SetLoopIn(s.loopFrame);
        } else if (s.inPoint < s.loopFrame && s.loopFrame < last) {
            s.device->Load(s.selectedPort, s.clipId.toStdString(), flags, s.loopFrame, end, 0, s.keyDelay,
                           s.audioDelay);
            s.device->SetLoopIn(s.loopFrame);
        } else {
            ClipPanelMessage(QStringLiteral("Loop frame must be within start and end points of clip"),
                            orvia::PromptIcon::Warning);
        }
    }
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
    const bool played = s.device->IsClipServerDdr() && s.loop
        ? s.device->Play(s.selectedPort, s.inPoint, s.outPoint, s.inPoint, s.loop)
        : s.device->Play(s.selectedPort, kClipPanelNoRange, kClipPanelNoRange, kClipPanelNoRange, s.loop);
    AfterPlay(played);
}

void CClipFileView::OnPlayClip()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    CDeviceDialogWaitCursor wait;
    ReadControls();
    s.inPoint = GetTimeCodeControl(kInPoint);
    if (!s.playToEnd)
        s.outPoint = GetTimeCodeControl(kOutPoint);
    const int32_t minimum = orvia::devices::CBoardPlayerHardware::kMinimumCutListFrames;
    if (IsBoardPlayer() && !s.playToEnd && s.outPoint - s.inPoint <= minimum) {
        ClipPanelMessage(QStringLiteral("Clip length must be greater than %1 frames").arg(minimum),
                        orvia::PromptIcon::Warning);
        return;
    }
    const int32_t end = s.playToEnd ? kClipPanelNoRange : s.outPoint;
    const int32_t flags = orvia::devices::MakeClipFlags(s.audio, s.video, s.loop);
    if (!s.loop && !s.device->IsPlugin())
        PlayClipOnce(end);
    else
        PlayClipLooped(flags, end);
}

// ---- the "AVI Properties" dialog ----

void CClipFileView::OnAVIProperties()
{
    ClipFileViewState& s = *m_state;
    // A closed dialog may still wait for its deletion.
    if (s.properties && s.properties->isVisible())
        return;
    auto* dialog = new CAVIKeyDelay(s.keyDelay, s.audioDelay, s.loopFrame, this);
    s.properties = dialog;
    dialog->Create();
    dialog->show();
}

void CClipFileView::SetDelays(int32_t keyDelay, int32_t audioDelay, int32_t loopFrame)
{
    ClipFileViewState& s = *m_state;
    s.keyDelay = keyDelay;
    s.audioDelay = audioDelay;
    s.loopFrame = loopFrame;
    s.clip.SetKeyDelay(keyDelay);
    s.clip.SetAudioDelay(audioDelay);
    s.clip.SetLoopFrame(loopFrame);
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
}

void CClipFileView::RestartDevice()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    CDeviceDialogWaitCursor wait;
    OnStop();
    if (!m_state->device)
        return;
    m_state->device->Shutdown(-1);
    m_state->device->Initialize(-1);
    m_state->SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
}

bool CClipFileView::IsServerDevice() const
{
    return m_state->device && m_state->device->IsServer();
}

int32_t CClipFileView::DeviceDelay() const
{
    return m_state->device ? m_state->device->GetDelay() : 0;
}
