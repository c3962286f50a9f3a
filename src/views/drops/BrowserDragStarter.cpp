#include "views/drops/BrowserDragStarter.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace orvia::views {

CBrowserDragStarter::CBrowserDragStarter(QWidget* viewport, DataAt dataAt, RectAt rectAt)
    : QObject(viewport), m_viewport(viewport), m_dataAt(std::move(dataAt)), m_rectAt(std::move(rectAt))
{
    viewport->installEventFilter(this);
}

bool CBrowserDragStarter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport || event->type() != QEvent::MouseButtonPress || m_inPress)
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton || press->modifiers() != Qt::NoModifier)
        return false;
    // The list takes the press first (selection, current item).
    m_inPress = true;
    QCoreApplication::sendEvent(m_viewport, event);
    m_inPress = false;
    const QPoint at = press->position().toPoint();
    QMimeData* data = m_dataAt ? m_dataAt(at) : nullptr;
    if (!data)
        return true;
    const QRect item = m_rectAt ? m_rectAt(at) : QRect(at, at);
    const QRect global(m_viewport->mapToGlobal(item.topLeft()), item.size());
    if (!m_source.OnBeginDrag(m_viewport, global, press->button())) {
        delete data;
        m_lastDrop = Qt::IgnoreAction;
        return true;
    }
    auto* drag = new QDrag(m_viewport);
    drag->setMimeData(data);
    m_lastDrop = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    return true;
}

} // namespace orvia::views
