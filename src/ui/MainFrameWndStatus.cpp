// The main frame's status texts: the panes' texts and colours, the version
// pane, and texts posted from other threads.

#include "ui/MainFrameWnd.h"

#include "output/playout/PlayTimingStats.h"
#include "ui/FontDlgBar.h"

#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/PlaylistWindows.h"
#include "scene/ports/MacroRecording.h"
#include "document/ports/MacroEngine.h"
#include "text/fonts/GlyphFontCache.h"
#include "platform/prompt/PromptService.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "mainframe/MainFrame.h"
#include "ui/FrameRateMeter.h"
#include "ui/MainFrameIds.h"
#include "ui/accel/DefaultAccelerators.h"
#include "ui/ports/KeyboardLocks.h"
#include "ui/ports/PluginCommandNames.h"
#include "ui/OrviaStatusBar.h"
#include "views/MfcglView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputPluginEvents.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

void CMainFrameWnd::SetStatusText(int pane, const QString& text, int32_t color, bool quiet)
{
    if (!m_statusBar)
        return;
    m_statusBar->SetPaneTextColor(pane, color);
    if (color != orvia::ui::kColorDefault && !quiet)
        AnnounceStatusText(pane, text, color);
    m_statusBar->SetPaneText(pane, text);
}

// The status event (kind 2) to plug-ins and automation clients and the log
// line of a text about to show; a text that idle updates show again is not
// announced again.
void CMainFrameWnd::AnnounceStatusText(int pane, const QString& text, int32_t color)
{
    if (m_inIdleUpdate && m_statusBar->GetPaneText(pane) == text)
        return;
    ++m_statusEvents;
    if (orvia::IOutputPluginEvents* events = orvia::Service<orvia::IOutputPluginEvents>())
        events->FireStatus(2, text);
    CLogger::Instance().Log(color == orvia::ui::kColorRed ? 7 : 3, "StatusText", "%s", text.toUtf8().constData());
}

void CMainFrameWnd::ShowStatusMessage(const QString& text)
{
    if (!m_statusBar)
        return;
    // In the pane's own colour, announced as a coloured text is.
    m_statusBar->SetPaneTextColor(0, orvia::ui::kColorDefault);
    AnnounceStatusText(0, text, orvia::ui::kColorDefault);
    m_statusBar->SetPaneText(0, text);
}

void CMainFrameWnd::SetStatusText(const QString& text, uint32_t colour)
{
    // 0 is the pane's own colour; any other value is drawn as given.
    if (colour == 0)
        ShowStatusMessage(text);
    else
        SetStatusText(0, text, static_cast<int32_t>(colour & 0x00FFFFFFu), false);
}

void CMainFrameWnd::SetPositionText(const QString& text, uint32_t colour)
{
    const int pane = m_statusBar ? m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_POSITION) : -1;
    if (pane < 0)
        return;
    m_positionText = text;
    if (colour != 0)
        m_statusBar->SetPaneTextColor(pane, static_cast<int32_t>(colour & 0x00FFFFFFu));
    m_statusBar->SetPaneTextW(pane, text, false);
    // The text shows even while a load's progress covers the pane: the whole
    // bar is drawn with the progress held off, then the progress comes back.
    const bool progress = m_statusBar->IsProgressShown();
    m_statusBar->SetShowProgress(false);
    m_statusBar->RefreshPane(-1);
    m_statusBar->repaint();
    m_statusBar->SetShowProgress(progress);
}

void CMainFrameWnd::CloseErrorMessage()
{
    if (m_errorWindow) {
        m_errorWindow->close();
        // A window never shown (prompts suppressed) is not deleted by its close.
        m_errorWindow->deleteLater();
    }
    m_errorWindow = nullptr;
}

// The error window is modeless: the operator reads it while the program
// goes on; it deletes itself when closed.
void CMainFrameWnd::ShowErrorMessage(const QString& text)
{
    CloseErrorMessage();
    CLogger::Instance().Log(3, "MessageBox", "%s", text.toUtf8().constData());
    m_errorWindow = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvia"), text, QMessageBox::Ok, this);
    m_errorWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_errorWindow->setModal(false);
    QPointer<CMainFrameWnd> self(this);
    QMessageBox* window = m_errorWindow;
    connect(m_errorWindow, &QObject::destroyed, this, [self, window] {
        if (self && self->m_errorWindow == window)
            self->m_errorWindow = nullptr;
    });
    if (!orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed())
        m_errorWindow->show();
}

bool CMainFrameWnd::IsModalPromptOpen() const
{
    return orvia::PromptService::PromptActive() != 0 || QApplication::activeModalWidget() != nullptr;
}

void CMainFrameWnd::PostStatusText(const QString& text)
{
    std::lock_guard lock(m_postedLock);
    m_postedText = text;
    if (m_postPending)
        return;
    m_postPending = true;
    m_postsQueued.fetch_add(1);
    QPointer<CMainFrameWnd> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->ShowPostedText();
    }, Qt::QueuedConnection);
}

void CMainFrameWnd::PostPositionText(const QString& text, int32_t color)
{
    QPointer<CMainFrameWnd> self(this);
    QMetaObject::invokeMethod(this, [self, text, color] {
        if (!self || !self->m_statusBar)
            return;
        const int pane = self->m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_POSITION);
        self->m_statusBar->SetPaneTextColor(pane, color);
        self->m_statusBar->SetPaneText(pane, text);
    }, Qt::QueuedConnection);
}

void CMainFrameWnd::ShowPostedText()
{
    QString text;
    {
        std::lock_guard lock(m_postedLock);
        text = m_postedText;
        m_postPending = false;
    }
    ShowStatusMessage(text);
}

void CMainFrameWnd::UpdateVersionPane(bool quiet)
{
    if (!m_statusBar || !m_statusBar->isVisible() || isMinimized()) {
        if (m_statusBar && !m_statusBar->isVisible() && !isVisible()) {
            // Not shown yet: the version text is still set up.
        } else {
            return;
        }
    }
    const int pane = m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_VERSION);
    if (pane < 0)
        return;
    QString line;
    orvia::ui::IPlaylistWindows* playlists = orvia::Service<orvia::ui::IPlaylistWindows>();
    if (playlists && playlists->RunningLine(&line)) {
        SetStatusText(pane, line, orvia::ui::kColorLightRed, quiet);
        return;
    }
    const orvia::CFrameBuffer* buffer = m_canvasView ? m_canvasView->GetFrameBuffer() : nullptr;
    if (buffer && buffer->HasErrorMessage()) {
        SetStatusText(pane, buffer->GetErrorMessage(), orvia::ui::kColorLightRed, quiet);
        return;
    }
    // The buffer's state line ("Paused for Keypress", a preload's note ...):
    // blue for the ones that end with "!", light red for the others.
    const QString state = buffer ? buffer->GetStatusText() : QString();
    if (!state.isEmpty()) {
        const int32_t colour = state.endsWith(QLatin1Char('!')) ? orvia::ui::kColorBlue : orvia::ui::kColorLightRed;
        SetStatusText(pane, state, colour, quiet);
        return;
    }
    if (buffer && buffer->IsPreview()) {
        SetStatusText(pane, QStringLiteral("VGA Preview of Frame %1").arg(m_canvasView->GetCurrentFrame()),
                      orvia::ui::kColorGreen, quiet);
        return;
    }
    if (m_frame.IsNextPlayPending()) {
        SetStatusText(pane, QStringLiteral("Read Next Loaded"), orvia::ui::kColorGreen, quiet);
        return;
    }
    SetStatusText(pane, m_versionText + QStringLiteral(" - on-air graphics"), orvia::ui::kColorDefault, quiet);
}

void CMainFrameWnd::OnOverstrike()
{
    m_insertMode = !m_insertMode;
    if (m_statusBar)
        m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_OVERSTRIKE), !m_insertMode);
    orvia::RecordMacroLine(QStringLiteral("Orvia.ActiveCanvas.OverstrikeEnabled %1\r\n")
                               .arg(m_insertMode ? QStringLiteral("False") : QStringLiteral("True")));
    SetStatusText(0, m_insertMode ? QStringLiteral("Insert Mode Enabled") : QStringLiteral("Overstrike Mode Enabled"),
                  orvia::ui::kColorGreen, false);
}

void CMainFrameWnd::SetInsertMode(bool insert)
{
    m_insertMode = insert;
    if (m_statusBar)
        m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_OVERSTRIKE), !m_insertMode);
}

void CMainFrameWnd::EnableLockPane(bool on)
{
    if (m_statusBar)
        m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK), on);
}

void CMainFrameWnd::EnableTransitionPane(int32_t count)
{
    if (m_statusBar)
        m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_TRANSITION), count > 0);
}

// The window and every widget in it are drawn again, backgrounds included.
void CMainFrameWnd::RepaintWhole()
{
    update();
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

void CMainFrameWnd::ShowPerformanceMeter(bool show, bool relayout)
{
    if (!m_statusBar)
        return;
    ShowPerformancePanes(show, false);
    if (relayout)
        m_statusBar->updateGeometry();
}

// A font was installed or removed: the map from font names to font files is
// read again, so text asks for the new fonts by name from now on.
void CMainFrameWnd::OnFontChange()
{
    if (!orvia::ServiceOrDefault<CGlyphFontCache>().RescanFonts())
        CLogger::Instance().Log(7, "Main", "The system's font list could not be read again");
    if (auto* fonts = dynamic_cast<orvia::ui::CFontDlgBar*>(m_fontBar))
        fonts->RefreshFonts();
    ShowStatusMessage(QStringLiteral("System font change detected, font lists updated"));
}

namespace {

// A pane's update that throws leaves the pane as it was; the idle work
// goes on.
template <typename Step>
void SwallowingExceptions(Step step)
{
    try {
        step();
    } catch (...) {
        CLogger::Instance().Log(1, "Main", "A status pane's update failed; the pane keeps its text");
    }
}

} // namespace

void CMainFrameWnd::RefreshOutputStatus(bool statusText)
{
    // The version pane shows the current output's error text; the message
    // pane the current output's status line when it has one.
    if (statusText && m_canvasView) {
        if (const orvia::CFrameBuffer* buffer = m_canvasView->GetFrameBuffer()) {
            const QString text = buffer->GetStatusText();
            if (!text.isEmpty())
                ShowStatusMessage(text);
        }
    }
    OnIdleUpdate();
}

void CMainFrameWnd::OnIdleUpdate()
{
    m_inIdleUpdate = true;
    SwallowingExceptions([this] { UpdateVersionPane(false); });
    UpdateGlobalKeyframes();
    UpdateIndicators();
    SwallowingExceptions([this] { UpdatePerformancePanes(); });
    m_inIdleUpdate = false;
    UpdateCommandStates();
}

namespace {

constexpr int32_t kMacroRecordingColor = 0x0000B4; // RGB(180, 0, 0)
constexpr int32_t kMacroExecutingColor = 0x00B400; // RGB(0, 180, 0)
constexpr int32_t kMacroIdleColor = 0x808080;

int32_t MacroIndicatorColor()
{
    if (orvia::IsMacroRecording())
        return kMacroRecordingColor;
    const orvia::IMacroEngine* engine = orvia::Service<orvia::IMacroEngine>();
    return engine && engine->IsMacroExecuting() ? kMacroExecutingColor : kMacroIdleColor;
}

} // namespace

void CMainFrameWnd::UpdatePerformancePanes()
{
    if (!m_statusBar || m_statusBar->isHidden() || isMinimized())
        return;
    orvia::CFrameBuffer* buffer = m_canvasView ? m_canvasView->GetFrameBuffer() : nullptr;
    const float nominal = m_frame.GetCanvasStandard().frameRate;
    for (const uint32_t pane : {orvia::cmd::ID_INDICATOR_PERFORMANCE_1, orvia::cmd::ID_INDICATOR_PERFORMANCE_2}) {
        const int index = m_statusBar->CommandToIndex(pane);
        if (index < 0)
            continue;
        float measured = orvia::ui::kNoFrameRate;
        if (buffer) {
            // The meter is on: the buffer measures its canvas playbacks.
            buffer->SetTimingStatistics(true);
            const orvia::CPlayTimingStats& stats = buffer->GetTimingStats();
            const float rate =
                pane == orvia::cmd::ID_INDICATOR_PERFORMANCE_2 ? stats.GetAverageRate() : stats.GetLastRate();
            if (rate > 0.0f)
                measured = rate;
        }
        m_statusBar->SetPaneEnabled(index, true);
        const QString text = orvia::ui::FrameRateText(measured);
        if (m_statusBar->GetPaneText(index) != text)
            m_statusBar->SetPaneText(index, text);
        const int32_t colour = orvia::ui::FrameRateColour(nominal, measured);
        if (m_statusBar->GetPaneTextColor(index) != colour)
            m_statusBar->SetPaneTextColor(index, colour);
    }
}

void CMainFrameWnd::UpdateIndicators()
{
    if (!m_statusBar)
        return;
    UpdateLockPanes();
    // The macro indicator: dark red while a macro is recorded, green while
    // the macro engine executes one, grey otherwise.
    const int macro = m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_MACRO);
    m_statusBar->SetPaneEnabled(macro, true);
    const int32_t macroColor = MacroIndicatorColor();
    if (m_statusBar->GetPaneTextColor(macro) != macroColor)
        m_statusBar->SetPaneTextColor(macro, macroColor);
    // The remote-control indicator: enabled exactly while the remote
    // interface has a connection open, showing its connection label then.
    const int remote = m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_REMOTE);
    const CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    const bool open = processor && processor->Enabled();
    m_statusBar->SetPaneEnabled(remote, open);
    if (open) {
        if (const auto* ports = dynamic_cast<const CVLPortManager*>(orvia::Service<orvia::IRemoteControlLink>()))
            m_statusBar->SetPaneText(remote, QString::fromStdString(ports->Label()));
    }
}

QString CMainFrameWnd::GetMessageString(uint32_t command) const
{
    const orvia::ui::IPluginCommandNames* plugins = orvia::Service<orvia::ui::IPluginCommandNames>();
    if (plugins && command >= orvia::cmd::ID_PLUGIN_MENU_FIRST && command <= orvia::cmd::ID_PLUGIN_MENU_LAST) {
        const QString owner = plugins->MenuCommandOwner(command);
        if (!owner.isEmpty())
            return QStringLiteral("Execute %1 plugin method specified").arg(owner);
    }
    if (plugins && command >= orvia::cmd::ID_PLUGIN_OBJECT_FIRST && command <= orvia::cmd::ID_PLUGIN_OBJECT_LAST) {
        const QString name = plugins->ObjectCommandName(command);
        if (!name.isEmpty())
            return QStringLiteral("Access plugin-based %1").arg(name);
    }
    // The window's own prompt: the first line of the command's text.
    const QString prompt = orvia::ui::DefaultCommandPrompt(static_cast<uint16_t>(command));
    return command <= 0xFFFF ? prompt.section(QLatin1Char('\n'), 0, 0) : QString();
}

void CMainFrameWnd::ShowCommandPrompt(const QAction* action)
{
    if (!m_statusBar || !action || !action->data().isValid())
        return;
    const QString prompt = GetMessageString(action->data().toUInt());
    if (prompt.isEmpty())
        return;
    // A prompt is never coloured by the message shown before it.
    m_statusBar->ResetPane(0);
    m_statusBar->SetPaneText(0, prompt);
}

// The "CAP" and "NUM" panes: enabled while their lock is on; "NUM" carries
// the num-lock icon then.
void CMainFrameWnd::UpdateLockPanes()
{
    // Without the program's reader of the locks both are off.
    const orvia::ui::IKeyboardLocks* locks = orvia::Service<orvia::ui::IKeyboardLocks>();
    const bool capsLock = locks && locks->IsCapsLockOn();
    m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_CAPS), capsLock);
    const bool numLock = locks && locks->IsNumLockOn();
    m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_NUM), numLock);
    UpdateNumLockIcon(numLock);
}

void CMainFrameWnd::UpdateNumLockIcon(bool numLockOn)
{
    const int pane = m_statusBar ? m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_NUM) : -1;
    if (pane < 0 || m_statusBar->HasPaneIcon(pane) == numLockOn)
        return;
    if (!numLockOn) {
        m_statusBar->SetPaneIcon(pane, QPixmap());
        return;
    }
    // The icon fills the pane less 2 by 3 pixels: a lit lamp.
    const QLabel* label = m_statusBar->GetPaneLabel(pane);
    const QSize size(std::max(label->width() - 2, 4), std::max(label->height() - 3, 4));
    QPixmap lamp(size);
    lamp.fill(Qt::transparent);
    QPainter painter(&lamp);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(size.width(), size.height()) - 2;
    painter.setPen(QColor(0, 96, 0));
    painter.setBrush(QColor(0, 200, 0));
    painter.drawEllipse(1, (size.height() - side) / 2, side, side);
    painter.end();
    m_statusBar->SetPaneIcon(pane, lamp);
}
