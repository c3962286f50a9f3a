#include "ui/StatusBarLoadProgress.h"

#include "ui/OrviaStatusBar.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

CStatusBarLoadProgress::CStatusBarLoadProgress(COrviaStatusBar& bar) : m_bar(&bar) {}

void CStatusBarLoadProgress::RunOnUiThread(std::function<void(COrviaStatusBar&)> step)
{
    if (!m_bar)
        return;
    if (QThread::currentThread() == m_bar->thread()) {
        step(*m_bar);
        return;
    }
    QPointer<COrviaStatusBar> bar = m_bar;
    QMetaObject::invokeMethod(bar.data(), [bar, step = std::move(step)] {
        if (bar)
            step(*bar);
    }, Qt::QueuedConnection);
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
