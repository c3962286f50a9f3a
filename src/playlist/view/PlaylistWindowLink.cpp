#include "playlist/view/PlaylistWindowLink.h"

#include "document/commands/CommandIds.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/settings/PlayListSettings.h"
#include "playlist/take/PlayListRunState.h"
#include "playlist/timing/PlayListWaits.h"

#include <QMetaObject>
#include <QPointer>

namespace orvia::playlist {

namespace {

constexpr uint32_t kResolveTimeoutMs = 5000;

} // namespace

CPlaylistWindowLink::CPlaylistWindowLink(std::function<CPlayListDialog*()> panel) : m_panel(std::move(panel)) {}

void CPlaylistWindowLink::ClearTakeStatus(int32_t frameBuffer)
{
    if (CPlayListDialog* panel = m_panel())
        panel->ClearTakeStatus(frameBuffer);
}

void CPlaylistWindowLink::SetLastReadResult(int32_t result)
{
    // Reads and plays outside a playlist run leave its take state alone.
    CPlayListDialog* panel = m_panel();
    if (panel && panel->IsExecutorRunning())
        panel->RunState().takeState.store(result);
}

bool CPlaylistWindowLink::IsExecutingLine() const
{
    CPlayListDialog* panel = m_panel();
    return panel && panel->RunState().executingLine.load();
}

bool CPlaylistWindowLink::HasPreviewFlags() const
{
    CPlayListDialog* panel = m_panel();
    return panel && panel->Settings().enablePreview && panel->RunState().executingLine.load();
}

bool CPlaylistWindowLink::IsExecutorRunning() const
{
    CPlayListDialog* panel = m_panel();
    return panel && panel->IsExecutorRunning();
}

void CPlaylistWindowLink::PostCommand(uint32_t command)
{
    CPlayListDialog* panel = m_panel();
    if (!panel || command != cmd::ID_STOP)
        return;
    QMetaObject::invokeMethod(panel, [alive = QPointer<CPlayListDialog>(panel)] {
        if (alive)
            alive->OnStop();
    }, Qt::QueuedConnection);
}

bool CPlaylistWindowLink::IsStopSignalled() const
{
    CPlayListDialog* panel = m_panel();
    return panel && panel->RunState().stop->IsSet();
}

bool CPlaylistWindowLink::HasControlWindow() const
{
    return m_panel() != nullptr;
}

void CPlaylistWindowLink::ResolveCachedGpis()
{
    if (CPlayListDialog* panel = m_panel())
        SendMessage(panel->Receiver(), msg::UWM_PLAYLIST_RESOLVE_CACHED, 0, 0, nullptr, kResolveTimeoutMs);
}

bool CPlaylistWindowLink::WaitForPlaylist()
{
    CPlayListDialog* panel = m_panel();
    const std::shared_ptr<CPlayListWaitParams> params = panel ? panel->Waits().Params() : nullptr;
    if (!params || !params->event)
        return true;
    return panel->WaitOnParams(CPlayListWaits::kShowDialog | CPlayListWaits::kInSteps);
}

void CPlaylistWindowLink::Take()
{
    if (CPlayListDialog* panel = m_panel())
        panel->OnTake();
}

void CPlaylistWindowLink::MoveLine(int32_t direction)
{
    if (CPlayListDialog* panel = m_panel())
        PostMessage(panel->Receiver(), msg::UWM_PLAYLIST_LINE, static_cast<uintptr_t>(static_cast<intptr_t>(direction)));
}

} // namespace orvia::playlist
