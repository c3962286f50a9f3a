// File Print of the scene graph: the visible items (those of collapsed
// groups stay out, as on the screen) drawn once into a picture of the
// whole tree with the window grown to show every line, then printed a
// page at a time (CScenePrintout).

#include "views/scenes/SceneView.h"

#include "document/TimelineDoc.h"
#include "views/scenes/ScenePrintout.h"

#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace orvia::scenes {

QString CSceneView::PrintTitle() const
{
    const QString name = m_document.GetDisplayName();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

int CSceneView::Print(QPrinter& printer)
{
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first)
        return CScenePrintout(QPixmap(), 0, 1, 1, PrintTitle()).Print(printer);
    scrollToItem(first);
    const int itemHeight = std::max(1, visualItemRect(first).height());
    int count = 0;
    int width = 0;
    for (QTreeWidgetItem* item = first; item; item = itemBelow(item)) {
        ++count;
        width = std::max(width, visualItemRect(item).right() + 1);
    }
    width = std::max(width, horizontalScrollBar()->maximum() + viewport()->width()) + 1;
    const QSize full(width, count * itemHeight);
    // The window shows the whole tree while it is drawn.
    const QRect saved = geometry();
    const Qt::ScrollBarPolicy horizontal = horizontalScrollBarPolicy();
    const Qt::ScrollBarPolicy vertical = verticalScrollBarPolicy();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(full.width() + 2 * frameWidth(), full.height() + 2 * frameWidth());
    scrollToTop();
    const QPixmap tree = viewport()->grab(QRect(QPoint(0, 0), full));
    setHorizontalScrollBarPolicy(horizontal);
    setVerticalScrollBarPolicy(vertical);
    setGeometry(saved);
    viewport()->update();
    const int charWidth = fontMetrics().averageCharWidth();
    return CScenePrintout(tree, count, itemHeight, charWidth, PrintTitle()).Print(printer);
}

} // namespace orvia::scenes
