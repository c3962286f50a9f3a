#pragma once

// CBrowserDragStarter: the drag gesture of a browser list. Installed on a
// list's viewport, it lets the list take a press as usual and then, when
// the press lies on a draggable item, waits through CBrowserDropSource (ten
// seconds held, leaving the item, Escape or the other button) and runs the
// drag of the item's data with copy and move allowed.

#include "views/drops/BrowserDropSource.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QMimeData;
class QWidget;

namespace orvia::views {

class CBrowserDragStarter : public QObject
{
public:
    // The item's data under a point of the viewport (null: nothing to
    // drag) and the item's rectangle there.
    using DataAt = std::function<QMimeData*(const QPoint& at)>;
    using RectAt = std::function<QRect(const QPoint& at)>;

    CBrowserDragStarter(QWidget* viewport, DataAt dataAt, RectAt rectAt);

    CBrowserDropSource& DropSource() { return m_source; }
    // The effect of the last drag (Qt::IgnoreAction: none ran).
    Qt::DropAction LastDrop() const { return m_lastDrop; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_viewport;
    DataAt m_dataAt;
    RectAt m_rectAt;
    CBrowserDropSource m_source;
    bool m_inPress = false;
    Qt::DropAction m_lastDrop = Qt::IgnoreAction;
};

} // namespace orvia::views
