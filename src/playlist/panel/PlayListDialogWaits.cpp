// The playlist panel's waits: the wait the executor stores for a take and
// its dialog, the time-code wait, the key release automation asks for, the
// "TC Relative To" set-up.

#include "mainframe/MainFrame.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "playlist/timing/PlayListTimeCodeOffset.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace orvia::playlist {

CPlayListWaits& CPlayListDialog::Waits() const
{
    return m_data->waits;
}

bool CPlayListDialog::WaitOnParams(uint32_t flags)
{
    return m_data->waits.WaitOnParams(flags);
}

bool CPlayListDialog::WaitForTimecode(uint32_t bcd)
{
    return m_data->waits.WaitForTimecode(bcd, m_data->frameRate);
}

intptr_t CPlayListDialog::ShowWaitDialog(uintptr_t mode, MessagePayload* payload)
{
    if (mode == kCloseStoredWait) {
        CloseWaitDialog();
        return 0;
    }
    std::shared_ptr<CPlayListWaitParams>* given = PayloadValue<std::shared_ptr<CPlayListWaitParams>>(payload);
    if (m_data->waitDialog)
        return -1;
    if (given && *given)
        m_data->waits.SetParams(*given);
    if (mode != kShowStoredWait)
        return 0;
    const std::shared_ptr<CPlayListWaitParams> params = m_data->waits.Params();
    if (!params)
        return -1;
    CPlayListWaitDialog::Links links;
    links.now = [this] { return m_data->now; };
    links.modifyLocked = [this] { return m_data->state->modifyLock->IsSet(); };
    links.cancelled = [this] { PostMessage(m_data->receiver.Ref(), msg::UWM_PLAYLIST_WAIT_CANCELLED); };
    auto* dialog = new CPlayListWaitDialog(this, params, std::move(links));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_data->waitDialog = dialog;
    dialog->exec();
    m_data->waits.ClearParams();
    return 0;
}

bool CPlayListDialog::CloseWaitDialog()
{
    if (m_data->waitDialog) {
        m_data->waitDialog->done(QDialog::Rejected + 2);
        m_data->waitDialog.clear();
        m_data->waits.ClearParams();
        return true;
    }
    return m_data->waits.ClearParams();
}

bool CPlayListDialog::ReleaseWaitForKey()
{
    if (!m_data->waitDialog)
        return false;
    m_data->waitDialog->TakeKey(kWaitSpaceKey);
    return true;
}

void CPlayListDialog::OnRelativeTo(bool on)
{
    if (on) {
        CMainFrame* frame = Service<CMainFrame>();
        const auto rate = static_cast<int32_t>(frame ? frame->GetFramesPerSecond() + 0.5F : 30.0F);
        CPlayListTimeCodeOffset dialog(this, false, rate);
        const bool timeCode = CPlayListTimeCodeOffset::IsTimeCodeText(m_relativeTo, rate);
        dialog.SetText(timeCode ? m_relativeTo : std::string("00:00:00:00"), timeCode);
        if (dialog.exec() == QDialog::Accepted) {
            m_relativeTo = dialog.IsStartTime() ? dialog.Text() : std::string("Play");
        } else {
            m_relativeTo.clear();
            const QSignalBlocker quiet(m_relativeCheck);
            m_relativeCheck->setChecked(false);
        }
    } else {
        m_relativeTo.clear();
    }
    m_relativeText->setText(QString::fromStdString(m_relativeTo));
}

} // namespace orvia::playlist
