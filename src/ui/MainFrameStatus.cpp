// The main frame's status texts: the panes' texts and colours, the version
// pane, and texts posted from other threads.

#include "ui/MainFrame.h"

#include "platform/log/Logger.h"
#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"
#include "views/MfcglView.h"
#include "output/FrameBuffer.h"

#include <QMetaObject>
#include <QPointer>

void CMainFrame::SetStatusText(int pane, const QString& text, int32_t color, bool quiet)
{
    if (!m_statusBar)
        return;
    if (color == orvia::ui::kColorDefault) {
        m_statusBar->SetPaneTextColor(pane, orvia::ui::kColorDefault);
        m_statusBar->SetPaneText(pane, text);
        return;
    }
    m_statusBar->SetPaneTextColor(pane, color);
    const bool unchanged = m_inIdleUpdate && m_statusBar->GetPaneText(pane) == text;
    if (!unchanged && !quiet) {
        // The status event to plug-ins and automation clients.
        ++m_statusEvents;
        CLogger::Instance().Log(color == orvia::ui::kColorRed ? 7 : 3, "StatusText", "%s", text.toUtf8().constData());
    }
    m_statusBar->SetPaneText(pane, text);
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    if (!m_statusBar)
        return;
    m_statusBar->SetPaneTextColor(0, orvia::ui::kColorDefault);
    SetStatusText(0, text, 0, false);
    m_statusBar->SetPaneTextColor(0, orvia::ui::kColorDefault);
}

void CMainFrame::PostStatusText(const QString& text)
{
    std::lock_guard lock(m_postedLock);
    m_postedText = text;
    if (m_postPending)
        return;
    m_postPending = true;
    m_postsQueued.fetch_add(1);
    QPointer<CMainFrame> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->ShowPostedText();
    }, Qt::QueuedConnection);
}

void CMainFrame::ShowPostedText()
{
    QString text;
    {
        std::lock_guard lock(m_postedLock);
        text = m_postedText;
        m_postPending = false;
    }
    ShowStatusMessage(text);
}

void CMainFrame::UpdateVersionPane(bool quiet)
{
    if (!m_statusBar || !m_statusBar->isVisible() || isMinimized()) {
        if (m_statusBar && !m_statusBar->isVisible() && !isVisible()) {
            // Not shown yet: the version text is still set up.
        } else {
            return;
        }
    }
    const int pane = m_statusBar->CommandToIndex(orvia::ui::kPaneVersion);
    if (pane < 0)
        return;
    const orvia::CFrameBuffer* buffer = m_canvasView ? m_canvasView->GetFrameBuffer() : nullptr;
    if (buffer && buffer->HasErrorMessage()) {
        SetStatusText(pane, buffer->GetErrorMessage(), orvia::ui::kColorLightRed, quiet);
        return;
    }
    SetStatusText(pane, m_versionText + QStringLiteral(" - on-air graphics"), orvia::ui::kColorDefault, quiet);
}

void CMainFrame::OnIdleUpdate()
{
    m_inIdleUpdate = true;
    UpdateVersionPane(false);
    m_inIdleUpdate = false;
}
