// The playlist panel's take control: Play, Take and Stop, the executor's
// start and end, the take state on the Take button, line moves, the
// cached triggers, and what the executor's messages tell the panel.

#include "automation/root/PlaylistLock.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/ControlPanel.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/playout/PauseCheck.h"
#include "output/ports/OutputCanvasView.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "playlist/settings/PlayListTheme.h"
#include "playlist/view/PlayListDoc.h"

#include <QCheckBox>
#include <QPalette>
#include <QPushButton>

#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr uint32_t kStopWaitMs = 5000;
constexpr uint32_t kStopStepMs = 5;
constexpr const char* kPanelChannel = "Playlist";

void LogPanel(int level, const QString& text)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(level, kPanelChannel, "%s", text.toUtf8().constData());
}

CFrameBuffer* CurrentPlaylistBuffer()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber())) : nullptr;
}

// The canvas view showing the current output (the one whose LIVE
// rendering a run clears).
IOutputCanvasView* RunCanvasView()
{
    CFrameBuffer* buffer = CurrentPlaylistBuffer();
    return buffer ? buffer->GetCanvasView() : nullptr;
}

} // namespace

// ---- the take host ----

bool CPlayListDialogTakeHost::HasMainFrame()
{
    return Service<CMainFrame>() != nullptr;
}

bool CPlayListDialogTakeHost::IsExecutorRunning()
{
    return m_panel.IsExecutorRunning();
}

bool CPlayListDialogTakeHost::HasCurrentBuffer()
{
    CFrameBuffer* buffer = CurrentPlaylistBuffer();
    return buffer && !buffer->GetCloneParent();
}

bool CPlayListDialogTakeHost::IsCurrentBufferBusy()
{
    CFrameBuffer* buffer = CurrentPlaylistBuffer();
    return buffer && (buffer->IsPlaying() || buffer->IsRunning());
}

bool CPlayListDialogTakeHost::IsContinueRequested()
{
    CFrameBuffer* buffer = CurrentPlaylistBuffer();
    return buffer && buffer->GetPauseCheck().IsReleased();
}

void CPlayListDialogTakeHost::RequestContinue()
{
    if (CFrameBuffer* buffer = CurrentPlaylistBuffer())
        buffer->GetPauseCheck().Release();
}

bool CPlayListDialogTakeHost::IsMessageBoxUp()
{
    CMainFrame* frame = Service<CMainFrame>();
    return frame && frame->ModalPromptOpen();
}

void CPlayListDialogTakeHost::DismissMessageBoxes()
{
    orvia::ServiceOrDefault<PromptService>().CloseThreadPrompts(UiThread::Id());
}

void CPlayListDialogTakeHost::ExecuteTake()
{
    m_panel.EnableTransport(false, false, true);
    LogPanel(1, QStringLiteral("Executing Take: Current State %1").arg(m_panel.TakeStateName()));
    m_panel.StartPlayList(true);
    m_panel.Grid()->setFocus();
}

bool CPlayListDialogTakeHost::MoveCue(int32_t direction)
{
    CPlayListCtrl* grid = m_panel.Grid();
    const int32_t before = grid->CurrentLine();
    grid->HandleKey(direction > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier, QString());
    return grid->CurrentLine() != before;
}

void CPlayListDialogTakeHost::RefreshTakeState()
{
    m_panel.UpdateTakeState(true);
}

// ---- the panel ----

PlayListRunState& CPlayListDialog::RunState() const
{
    return *m_data->state;
}

ReceiverRef CPlayListDialog::Receiver() const
{
    return m_data->receiver.Ref();
}

void CPlayListDialog::SetDocument(CPlayListDoc* document)
{
    m_data->document = document;
}

void CPlayListDialog::EnableTransport(bool play, bool take, bool stop)
{
    m_data->play->setEnabled(play);
    if (take)
        UpdateTakeState(false);
    m_data->takeButton->setEnabled(take);
    m_data->stop->setEnabled(stop);
}

void CPlayListDialog::OnPlay()
{
    if (!Service<CMainFrame>())
        return;
    LogPanel(1, QStringLiteral("Playlist playing"));
    EnableTransport(false, false, true);
    StartPlayList(false);
    m_grid->setFocus();
}

void CPlayListDialog::OnTake()
{
    m_data->take.OnTake();
    if (m_relativeTo == "Play" && !m_data->take.IsIdle())
        m_data->playStart = m_data->now;
}

void CPlayListDialog::OnStop()
{
    LogPanel(3, QStringLiteral("Playlist stopping"));
    if (!Service<CMainFrame>())
        return;
    ClearTakeStatus(0);
    m_data->state->stop->Set();
    CloseWaitDialog();
    OnStopped();
    m_grid->setFocus();
}

void CPlayListDialog::OnStopped()
{
    // The LIVE rendering the run cleared comes back once no run is left.
    if (m_data->liveTaken && !IsExecutorRunning()) {
        if (IOutputCanvasView* view = RunCanvasView())
            view->SetLiveRendering(m_data->liveBeforeRun);
        m_data->liveTaken = false;
    }
    EnableTransport(true, true, false);
    if (m_data->document)
        m_data->document->SetStatusText(QStringLiteral("Stopped"));
    m_data->take.OnStopped();
}

bool CPlayListDialog::IsExecutorRunning() const
{
    return m_data->executor && m_data->executor->IsRunning();
}

bool CPlayListDialog::StopExecutor(bool fromUserInterface)
{
    CPlayListExecutor* executor = m_data->executor.get();
    if (!executor)
        return true;
    // A take waits for the last step to finish, serving messages meanwhile;
    // continuous play asks the old run to stop.
    if (!fromUserInterface)
        m_data->state->stop->Set();
    const ThreadEvent& stop = *m_data->state->stop;
    WaitPumping([&] { return !executor->IsRunning() || stop.IsSet(); }, kInfinite, kStopStepMs);
    if (executor->IsRunning())
        WaitPumping([&] { return !executor->IsRunning(); }, kStopWaitMs, kStopStepMs);
    if (executor->IsRunning()) {
        // Two runs never go at once: the old one is still asked to stop.
        LogPanel(7, QStringLiteral("The playlist's previous run has not ended; no new run starts"));
        return false;
    }
    executor->WaitForEnd(kInfinite);
    m_data->executor.reset();
    return true;
}

void CPlayListDialog::StartPlayList(bool step)
{
    CMainFrame* frame = Service<CMainFrame>();
    if (!frame || !Service<CTimelineDoc>())
        return;
    if (!StopExecutor(step))
        return;
    PlayListStartBlock block;
    for (int32_t row = 0; row < m_grid->Body().LineCount(); ++row)
        block.lines.push_back(m_grid->Body().Line(row));
    block.state = m_data->state;
    block.panel = m_data->receiver.Ref();
    block.mainFrame = frame->Receiver();
    block.host = &m_data->outputs;
    block.frameRate = m_data->frameRate;
    block.startLine = m_grid->CurrentLine();
    block.continuous = !step;
    if (m_relativeCheck->isChecked() && !m_relativeTo.empty()) {
        const CPlayListTimeCode start =
            m_relativeTo == "Play" ? m_data->now : CPlayListTimeCode(m_relativeTo, m_data->frameRate);
        block.relativeStart = start.ToBcd();
    }
    block.boardPanel = Service<IControlPanel>() != nullptr;
    block.cueClip = m_data->settings.cueClip;
    block.enablePreview = m_data->settings.enablePreview;
    const QString folder = m_data->document ? m_data->document->MessageFolder() : QString();
    block.messagePath = [folder](const QString& text) { return CPlayListDoc::BuildMessagePathIn(folder, text); };
    m_data->state->stop->Reset();
    m_data->take.SetIdle(false);
    // The canvas does not render to the output while lines play on it.
    if (IOutputCanvasView* view = RunCanvasView(); view && !m_data->liveTaken) {
        m_data->liveBeforeRun = view->IsLiveRendering();
        view->SetLiveRendering(false);
        m_data->liveTaken = true;
    }
    m_data->executor = std::make_unique<CPlayListExecutor>(std::move(block));
    m_data->executor->Start();
}

int32_t CPlayListDialog::TakeState() const
{
    return m_data->state->takeState.load();
}

QString CPlayListDialog::TakeStateName() const
{
    const int32_t state = TakeState();
    if (state == PlayListRunState::kTakeCleared)
        return QStringLiteral("Cleared");
    if (m_data->settings.cueClip && !m_data->state->clipCued.load())
        return QStringLiteral("Cuing Clip");
    return QStringLiteral("Loaded");
}

void CPlayListDialog::UpdateTakeState(bool reset)
{
    if (reset) {
        m_data->state->takeState.store(PlayListRunState::kTakeCleared);
        m_data->state->clipCued.store(false);
    }
    const int32_t state = TakeState();
    automation::PlaylistLineState colour = automation::PlaylistLineState::Clear;
    if (m_data->settings.cueClip && state != PlayListRunState::kTakeCleared && state != PlayListRunState::kTakeSqueeze &&
        !m_data->state->clipCued.load())
        colour = automation::PlaylistLineState::Preroll;
    else if (state != PlayListRunState::kTakeCleared)
        colour = automation::PlaylistLineState::Cue;
    const CPlayListTheme* theme = Service<CPlayListTheme>();
    const uint32_t bgr = theme ? theme->Colour(colour) : 0xC0C0C0;
    QPalette palette = m_data->takeButton->palette();
    palette.setColor(QPalette::Button, QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                              static_cast<int>((bgr >> 16) & 0xFF)));
    m_data->takeButton->setAutoFillBackground(true);
    m_data->takeButton->setPalette(palette);
    m_data->takeButton->update();
    LogPanel(1, QStringLiteral("Take State Updated To %1").arg(TakeStateName()));
}

bool CPlayListDialog::ClearTakeStatus(int32_t frameBuffer)
{
    const CPlayListLine* line = m_grid->Body().Line(m_grid->CurrentLine());
    const std::string channel = line ? line->Text(field::kChannel) : std::string();
    if (line && (channel.empty() || frameBuffer == 0 || std::atoi(channel.c_str()) == frameBuffer)) {
        UpdateTakeState(true);
        return true;
    }
    LogPanel(7, QStringLiteral("Could not clear take status"));
    return false;
}

int32_t CPlayListDialog::OnLineUpDown(int32_t direction, bool refresh)
{
    return m_data->take.OnLineUpDown(direction, refresh);
}

int32_t CPlayListDialog::ResolveCachedTriggers()
{
    return m_data->take.ResolveCached();
}

bool CPlayListDialog::RunningLine(QString* text) const
{
    const int32_t row = m_data->state->runningRow.load();
    if (!IsExecutorRunning() || row < 0)
        return false;
    if (text) {
        std::lock_guard lock(m_data->state->lineLock);
        const CPlayListLine* line = m_grid->Body().Line(row);
        *text = line ? QString::fromStdString(line->Text(field::kFileName)) : QString();
    }
    return true;
}

void CPlayListDialog::ForwardLineRemoved(int32_t row)
{
    if (m_data->executor)
        m_data->executor->RemoveLine(row);
}

void CPlayListDialog::SetModifyLock()
{
    m_data->state->modifyLock->Set();
}

void CPlayListDialog::ClearModifyLock()
{
    m_data->state->modifyLock->Reset();
}

bool CPlayListDialog::CanModifyLine(int32_t operation, int32_t line) const
{
    if (operation != 0 && operation != 1)
        return false;
    if (!IsExecutorRunning())
        return true;
    WaitKind kind = WaitKind::Key;
    const bool keyWait = m_data->waits.GetWaitKind(&kind) && kind == WaitKind::Key;
    return keyWait && line != -1 && line != m_airLine && line != m_grid->CurrentLine();
}

int32_t CPlayListDialog::NextFreeRow() const
{
    const CPlayListBody& body = m_grid->Body();
    for (int32_t row = body.LineCount() - 1; row >= 0; --row) {
        if (body.Line(row)->IsFilled())
            return row + 1;
    }
    return 0;
}

void CPlayListDialog::ClearAllLineTexts()
{
    m_grid->ClearAllLines();
}

bool CPlayListDialog::IsClipCued() const
{
    return m_data->state->clipCued.load();
}

bool CPlayListDialog::IsTakeKey(uint16_t scanCode, bool ctrl, bool alt, bool shift) const
{
    const CPlayListSettings& settings = m_data->settings;
    return scanCode != 0 && scanCode == settings.takeKey && ctrl == settings.takeCtrl && alt == settings.takeAlt &&
           shift == settings.takeShift;
}

void CPlayListDialog::PlaceAirMarker(bool cueWentToAir)
{
    if (cueWentToAir) {
        m_airLine = m_grid->CurrentLine();
        if (m_data->document)
            m_data->document->SetTakeAirLines((static_cast<uint32_t>(m_airLine) << 16) | 0xFFFFU);
    }
    PlaceMarkers();
}

// ---- messages from the executor and the main frame ----

intptr_t CPlayListDialog::OnMessage(uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> payload)
{
    switch (message) {
    case msg::UWM_PLAYLIST_STOPPED:
        OnStopped();
        return 0;
    case msg::UWM_PLAYLIST_CUE_TO:
        m_grid->SetCurrentLine(static_cast<int32_t>(wParam), true);
        return 0;
    case msg::UWM_PLAYLIST_END_ROW: {
        std::lock_guard lock(m_data->state->lineLock);
        m_grid->SetCell(static_cast<int32_t>(wParam), field::kControl, "End");
        return 0;
    }
    case msg::UWM_PLAYLIST_STATUS:
        if (const QString* text = PayloadValue<QString>(payload.get()); text && m_data->document)
            m_data->document->SetStatusText(*text);
        return 0;
    case msg::UWM_PLAYLIST_LINE_STARTED: {
        const CPlayListLine* line = m_grid->Body().Line(static_cast<int32_t>(wParam));
        if (line) {
            m_data->gpiLine = line->Text(field::kControl) == "GPI";
            if (m_data->document)
                m_data->document->SetStatusText(QString::fromStdString(line->Text(field::kEffect) + " " +
                                                                       line->Text(field::kFileName)));
        }
        return 0;
    }
    case msg::UWM_PLAYLIST_ON_AIR:
        PlaceAirMarker(wParam != 0);
        return 0;
    case msg::UWM_PLAYLIST_ACTIVATE:
        if (QWidget* frame = window())
            frame->activateWindow();
        return 0;
    case msg::UWM_PLAYLIST_SHOW_WAIT:
        return ShowWaitDialog(wParam, payload.get());
    case msg::UWM_PLAYLIST_RESOLVE_CACHED:
        return ResolveCachedTriggers();
    case msg::UWM_PLAYLIST_WAIT_CANCELLED:
        OnStop();
        return 0;
    case msg::UWM_PLAYLIST_LINE:
        return OnLineUpDown(static_cast<int32_t>(static_cast<intptr_t>(wParam)), true);
    default:
        return 0;
    }
}

} // namespace orvia::playlist
