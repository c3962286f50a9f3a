#include "ui/StatusBarPreload.h"

#include "ui/OrviaStatusBar.h"
#include "ui/StatusBarThread.h"

#include <algorithm>
#include <utility>

CStatusBarPreload::CStatusBarPreload(COrviaStatusBar& bar) : m_bar(&bar) {}

void CStatusBarPreload::RunOnUiThread(std::function<void(COrviaStatusBar&)> step)
{
    orvia::ui::RunOnStatusBarThread(m_bar, std::move(step));
}

void CStatusBarPreload::SetBusy(bool busy, int32_t frames)
{
    RunOnUiThread([busy, frames](COrviaStatusBar& bar) {
        if (busy) {
            bar.setCursor(Qt::WaitCursor);
            bar.SetProgressRange(std::max(frames, 1));
            bar.SetShowProgress(true);
            bar.SendProgress(0);
        } else {
            bar.EndProgress();
            bar.unsetCursor();
        }
    });
}

void CStatusBarPreload::ShowText(const QString& text)
{
    RunOnUiThread([text](COrviaStatusBar& bar) { bar.SetPaneText(0, text); });
}

void CStatusBarPreload::ShowProgress(int32_t framesDone)
{
    RunOnUiThread([framesDone](COrviaStatusBar& bar) { bar.SendProgress(framesDone); });
}
