#include "views/drops/BrowserDropSource.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace orvia::views {

bool CBrowserDropSource::OnBeginDrag(QWidget* window, const QRect& startRect, Qt::MouseButton button)
{
    m_started = false;
    m_dropButton = Qt::NoButton;
    m_cancelButton = Qt::NoButton;
    if (!window || m_waiting)
        return false;
    if (button == Qt::RightButton) {
        m_dropButton = Qt::RightButton;
        m_cancelButton = Qt::LeftButton;
    } else {
        m_dropButton = Qt::LeftButton;
        m_cancelButton = Qt::RightButton;
    }
    m_startRect = startRect;
    QEventLoop loop;
    m_loop = &loop;
    m_waiting = true;
    QTimer held;
    held.setSingleShot(true);
    QObject::connect(&held, &QTimer::timeout, &loop, [this] { EndWait(true); });
    held.start(m_heldStartMs);
    window->grabMouse();
    qApp->installEventFilter(this);
    loop.exec();
    qApp->removeEventFilter(this);
    window->releaseMouse();
    m_waiting = false;
    m_loop = nullptr;
    return m_started;
}

void CBrowserDropSource::EndWait(bool started)
{
    if (!m_waiting)
        return;
    m_started = started;
    m_waiting = false;
    if (m_loop)
        m_loop->quit();
}

bool CBrowserDropSource::eventFilter(QObject* watched, QEvent* event)
{
    (void)watched;
    if (!m_waiting)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
            EndWait(false);
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_startRect.contains(mouse->globalPosition().toPoint()))
            EndWait(true);
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            EndWait(false);
        return true;
    default: return false;
    }
}

} // namespace orvia::views
