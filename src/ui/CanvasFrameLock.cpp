#include "ui/CanvasFrameLock.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

namespace {

constexpr uint32_t kCommandMask = 0xFFF0;

} // namespace

CCanvasFrameLock::CCanvasFrameLock(QMdiSubWindow* frame, LockQuery locked, StatusLine status)
    : QObject(frame), m_frame(frame), m_locked(std::move(locked)), m_status(std::move(status))
{
    m_frame->installEventFilter(this);
    BuildSystemMenu();
}

void CCanvasFrameLock::SetSizeLimit(QWidget* view, CanvasSize canvas)
{
    m_view = view;
    m_canvas = std::move(canvas);
}

QSize CCanvasFrameLock::MaximumFrameSize() const
{
    if (!m_view || !m_canvas)
        return {};
    const QSize canvas = m_canvas();
    if (!canvas.isValid() || canvas.isEmpty())
        return {};
    const QSize limit = m_frame->size() - m_view->size() + canvas;
    return limit.width() > 0 && limit.height() > 0 ? limit : QSize();
}

void CCanvasFrameLock::ApplySizeLimit()
{
    const bool normal = !m_frame->isMaximized() && !m_frame->isMinimized();
    const QSize limit = normal && m_freeSizing ? MaximumFrameSize() : QSize();
    m_frame->setMaximumSize(limit.isValid() ? limit : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

bool CCanvasFrameLock::OnSysCommand(uint32_t command)
{
    const uint32_t kind = command & kCommandMask;
    const bool guarded = kind == kSize || kind == kMove || kind == kMinimize || kind == kMaximize;
    if (guarded && m_locked && m_locked()) {
        ++m_dropped;
        if (m_status)
            m_status(QStringLiteral("Size and Position of Canvas are Locked"));
        return false;
    }
    m_freeSizing = !(kind == kMinimize || kind == kMaximize || kind == kRestore);
    // The limit holds for a drag of the frame's border; every other command
    // (a maximise above all) runs without it.
    if (kind == kSize)
        ApplySizeLimit();
    else
        m_frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return true;
}

// The frame's own menu, each entry through the lock. Moving and sizing by
// keys are left out: the mouse does both on the frame.
void CCanvasFrameLock::BuildSystemMenu()
{
    auto* menu = new QMenu(m_frame);
    QAction* restore = menu->addAction(QStringLiteral("&Restore"));
    connect(restore, &QAction::triggered, this, [this] {
        if (OnSysCommand(kRestore))
            m_frame->showNormal();
    });
    QAction* minimize = menu->addAction(QStringLiteral("Mi&nimize"));
    connect(minimize, &QAction::triggered, this, [this] {
        if (OnSysCommand(kMinimize))
            m_frame->showMinimized();
    });
    QAction* maximize = menu->addAction(QStringLiteral("Ma&ximize"));
    connect(maximize, &QAction::triggered, this, [this] {
        if (OnSysCommand(kMaximize))
            m_frame->showMaximized();
    });
    // The canvas frame cannot be closed by the user: no close entry.
    m_frame->setSystemMenu(menu);
}

uint32_t CCanvasFrameLock::CommandAt(const QMouseEvent& event, bool doubleClick) const
{
    const QWidget* contents = m_frame->widget();
    const QPoint at = event.position().toPoint();
    if (!contents || contents->geometry().contains(at))
        return 0;
    // Above the contents is the title bar; beside and below them the borders.
    if (at.y() < contents->geometry().top()) {
        if (doubleClick)
            return m_frame->isMaximized() || m_frame->isMinimized() ? kRestore : kMaximize;
        return kMove;
    }
    return kSize;
}

bool CCanvasFrameLock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_frame)
        return false;
    if (event->type() == QEvent::WindowStateChange) {
        // Maximised or minimised, the frame takes the size it is given.
        if (m_frame->isMaximized() || m_frame->isMinimized()) {
            m_freeSizing = false;
            m_frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        return false;
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (!press && !doubleClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const uint32_t command = CommandAt(*mouse, doubleClick);
    // A dropped command swallows the press, so no drag or state change starts.
    return command != 0 && !OnSysCommand(command);
}
