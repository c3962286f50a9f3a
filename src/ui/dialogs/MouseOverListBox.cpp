#include "ui/dialogs/MouseOverListBox.h"

#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

#include <QMouseEvent>

namespace orvia::ui {

CMouseOverListBox::CMouseOverListBox(QWidget* parent) : QListWidget(parent)
{
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CMouseOverListBox::mouseMoveEvent(QMouseEvent* event)
{
    MouseOver(event->position().toPoint());
    QListWidget::mouseMoveEvent(event);
}

void CMouseOverListBox::MouseOver(const QPoint& point)
{
    QListWidgetItem* item = itemAt(point);
    if (!item || item->isSelected())
        return;
    {
        // Passing over an item previews it; only a click chooses it.
        const QSignalBlocker quiet(this);
        setCurrentItem(item);
    }
    viewport()->update();
    if (!m_node || !m_node->HasTransformation(item->text()))
        return;
    m_node->SetActiveTransformation(item->text());
    if (ICanvasView* view = orvia::Service<ICanvasView>()) {
        view->SetCurrentFrame(m_node->GetStartFrame());
        view->DrawNow();
    }
}

} // namespace orvia::ui
