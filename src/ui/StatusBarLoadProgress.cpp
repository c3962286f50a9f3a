#include "ui/StatusBarLoadProgress.h"

#include "ui/OrviaStatusBar.h"
#include "ui/StatusBarThread.h"

#include <utility>

CStatusBarLoadProgress::CStatusBarLoadProgress(COrviaStatusBar& bar) : m_bar(&bar) {}

void CStatusBarLoadProgress::RunOnUiThread(std::function<void(COrviaStatusBar&)> step)
{
    orvia::ui::RunOnStatusBarThread(m_bar, std::move(step));
}

void CStatusBarLoadProgress::SendProgress(int32_t position)
{
    RunOnUiThread([position](COrviaStatusBar& bar) {
        bar.SetProgressRange(kRange);
        bar.SetShowProgress(true);
        bar.SendProgress(position);
    });
}

void CStatusBarLoadProgress::BeginLoad(const QString& text)
{
    RunOnUiThread([text](COrviaStatusBar& bar) {
        bar.SetPaneText(0, text);
        bar.setCursor(Qt::WaitCursor);
    });
}

void CStatusBarLoadProgress::EndProgress()
{
    RunOnUiThread([](COrviaStatusBar& bar) {
        bar.EndProgress();
        bar.unsetCursor();
    });
}
