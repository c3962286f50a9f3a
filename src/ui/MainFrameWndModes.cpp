// The main frame's editing modes, transform tool, coordinate space, canvas
// size and play-out mode.

#include "mainframe/ports/MainFramePlugins.h"
#include "ui/MainFrameWnd.h"

#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/ComposePassDlg.h"
#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"
#include "ui/ToolBarImages.h"
#include "ui/PlayoutModeSetting.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolBar>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

void CMainFrameWnd::OnCGMode()
{
    m_cgMode = 1;
    m_objectMode = 0;
}

void CMainFrameWnd::OnObjectMode()
{
    m_objectMode = 1;
    m_cgMode = 0;
}

void CMainFrameWnd::OnTransformTool(uint32_t command)
{
    if (command < orvia::cmd::ID_TOOL_TRANSLATE || command > orvia::cmd::ID_TOOL_TRANSLATE + 3)
        return;
    m_currentTool = static_cast<int32_t>(command - orvia::cmd::ID_TOOL_TRANSLATE);
    m_selectedTool = m_currentTool;
    if (m_canvasView)
        m_canvasView->SetTransformTool(m_currentTool);
    if (QToolBar* bar = GetToolBar(orvia::cmd::ID_VIEW_TRANSFORM_BAR)) {
        for (QAction* action : bar->actions()) {
            if (action->isCheckable())
                action->setChecked(action->data().toUInt() == command);
        }
    }
}

void CMainFrameWnd::SetCoordinateSpace(int32_t space)
{
    m_frame.SetCoordinateSpace(space);
    if (m_canvasView) {
        m_canvasView->SetCoordinateSpace(space);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Coordinate Space"),
                                                   space);
    }
    if (QToolBar* bar = GetToolBar(orvia::cmd::ID_VIEW_TRANSFORM_BAR)) {
        for (QAction* action : bar->actions()) {
            if (action->data().toUInt() == orvia::cmd::ID_COORDINATE_SPACE) {
                action->setText(space != 0 ? QStringLiteral("Local") : QStringLiteral("View"));
                action->setIcon(
                    orvia::ui::ToolBarImage(orvia::cmd::ID_COORDINATE_SPACE, action->text(), bar->iconSize()));
            }
        }
    }
}

QSize CMainFrameWnd::GetCanvasSize() const
{
    const CS standard = GetCanvasCS();
    return QSize(standard.width, standard.height);
}

namespace {

// The largest viewport of the canvas view's context (asked on that context).
bool LargestViewport(CMfcglView& view, int* width, int* height)
{
    if (!view.GetContext() || !view.EnsureContextCurrent())
        return false;
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    *width = dims[0];
    *height = dims[1];
    return dims[0] > 0 && dims[1] > 0;
}

} // namespace

bool CMainFrameWnd::SetCanvasSize(const QSize& size, bool applyToView)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Preference");
    const int storedWidth = static_cast<int>(store.GetDword(section, QStringLiteral("VIDEORES CX"), 0));
    const int storedHeight = static_cast<int>(store.GetDword(section, QStringLiteral("VIDEORES CY"), 0));
    if (size.width() == storedWidth && size.height() == storedHeight && !applyToView)
        return true;
    int maxWidth = 0;
    int maxHeight = 0;
    if (m_canvasView && LargestViewport(*m_canvasView, &maxWidth, &maxHeight)) {
        const bool valid = size.width() >= 1 && size.width() <= maxWidth && size.height() >= 1 &&
                           size.height() <= maxHeight;
        if (!valid) {
            const QString text =
                QString::asprintf("%d x %d is an invalid resolution for this system\nNote: Maximum resolution is %d x %d",
                                  size.width(), size.height(), maxWidth, maxHeight);
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
                orvia::PromptRequest::FromType(text, orvia::MB_OK | orvia::MB_ICONERROR));
            return false;
        }
    }
    const QSize old = GetCanvasSize();
    store.SetDword(section, QStringLiteral("VIDEORES CX"), static_cast<uint32_t>(size.width()));
    store.SetDword(section, QStringLiteral("VIDEORES CY"), static_cast<uint32_t>(size.height()));
    m_frame.SetCanvasResolution(size.width(), size.height());
    if (old != size && old.width() > 0 && old.height() > 0) {
        const double sx = static_cast<double>(size.width()) / old.width();
        const double sy = static_cast<double>(size.height()) / old.height();
        const int32_t width = m_safeTitle.Width();
        const int32_t height = m_safeTitle.Height();
        m_safeTitle.left = static_cast<int32_t>(std::lround(m_safeTitle.left * sx));
        m_safeTitle.top = static_cast<int32_t>(std::lround(m_safeTitle.top * sy));
        m_safeTitle.right = m_safeTitle.left + static_cast<int32_t>(std::lround(width * sx));
        m_safeTitle.bottom = m_safeTitle.top + static_cast<int32_t>(std::lround(height * sy));
    }
    if (applyToView && m_canvasView)
        m_canvasView->ApplyCanvasCS(true);
    if (old != size) {
        if (orvia::IMainFramePlugins* plugins = orvia::Service<orvia::IMainFramePlugins>())
            plugins->NotifyCanvasSize();
    }
    return true;
}

void CMainFrameWnd::OnTogglePlayoutMode(const QString* typedPassword)
{
    if (!m_playoutMode) {
        SaveWindowLayouts();
    } else if (orvia::ui::HasPlayoutPassword()) {
        QString typed;
        bool answered = true;
        if (typedPassword) {
            typed = *typedPassword;
        } else if (orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed()) {
            answered = false;
        } else {
            CComposePassDlg dialog(CComposePassDlg::Mode::Check, this);
            answered = dialog.exec() == QDialog::Accepted;
            typed = dialog.PasswordField()->text();
        }
        if (!answered) {
            ApplyPlayoutModeUi();
            return;
        }
        if (!orvia::ui::CheckPlayoutPassword(typed)) {
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
                orvia::PromptRequest::FromType(QStringLiteral("Invalid Password"), orvia::MB_OK | orvia::MB_ICONSTOP));
            ApplyPlayoutModeUi();
            return;
        }
    }
    m_playoutMode = !m_playoutMode;
    ApplyPlayoutMode();
}

bool CMainFrameWnd::OnComposePassword(const PasswordAnswer* answer)
{
    CComposePassDlg dialog(CComposePassDlg::Mode::Set, this);
    if (!answer) {
        if (orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed())
            return false;
        return dialog.exec() == QDialog::Accepted;
    }
    if (QLineEdit* current = dialog.CurrentField())
        current->setText(answer->current);
    dialog.PasswordField()->setText(answer->password);
    dialog.ConfirmField()->setText(answer->confirm);
    return CComposePassDlg::Succeeded(dialog.Take());
}

// ---- full screen ----

void CMainFrameWnd::OnFullScreen()
{
    m_fullScreen = !m_fullScreen;
    if (QToolBar* standard = GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR))
        standard->setVisible(standard->isHidden());
    if (m_statusBar)
        m_statusBar->setVisible(m_statusBar->isHidden());
    if (m_fullScreen) {
        showFullScreen();
        if (m_canvasFrame) {
            m_canvasFrame->setWindowFlag(Qt::FramelessWindowHint, true);
            m_canvasFrame->show();
            // Across the middle of the screen, its size kept.
            const QWidget* area = m_canvasFrame->parentWidget();
            const int width = area ? area->width() : m_canvasFrame->width();
            m_canvasFrame->move(std::max(0, width / 2 - m_canvasFrame->width() / 2), 0);
        }
        return;
    }
    showNormal();
    if (m_canvasFrame) {
        m_canvasFrame->setWindowFlag(Qt::FramelessWindowHint, false);
        m_canvasFrame->show();
    }
}
