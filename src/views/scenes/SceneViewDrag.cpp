// The scene graph's drag and drop and its context menu. An item dragged
// onto another joins the other's group (one undo step each for leaving the
// old group and joining the new one), or, when both share a parent or are
// both top-level, takes the other's priority (recorded as a SwapPriority
// macro line, no undo step). The tree scrolls while the cursor stays within
// 10 pixels of its top or bottom. While dragging, the pointer carries the
// drag image (picture 292, 15 pixels right of and below the point). The
// right button opens the canvas view's menu of the selection.

#include "views/scenes/SceneView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAddToGroup.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoUngroup.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace orvia::scenes {

namespace {

bool SceneItemWithin(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* at = item; at; at = at->parent()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

bool SceneIsCamera(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetRenderPassMask() == ptype::kMaskCamera;
}

// The item just above at the same level; null for the first.
QTreeWidgetItem* ScenePreviousSibling(QTreeWidgetItem* item, QTreeWidget& tree)
{
    QTreeWidgetItem* parent = item->parent() ? item->parent() : tree.invisibleRootItem();
    const int at = parent->indexOfChild(item);
    return at > 0 ? parent->child(at - 1) : nullptr;
}

// The drag image's picture and its offset from the pointer.
constexpr int kSceneDragImage = 292;
constexpr int kSceneDragOffset = 15;

// The pointer of a drag: a small arrow at the point, the drag image below
// and right of it. Null when the picture cannot be had.
QCursor SceneDragCursor(bool* made)
{
    const QPixmap image(QStringLiteral(":/orvia/images/%1.png").arg(kSceneDragImage));
    *made = !image.isNull();
    if (!*made)
        return {};
    QPixmap pointer(image.width() + kSceneDragOffset, image.height() + kSceneDragOffset);
    pointer.fill(Qt::transparent);
    QPainter painter(&pointer);
    painter.drawPixmap(kSceneDragOffset, kSceneDragOffset, image);
    const QPoint arrow[] = {{0, 0}, {0, 10}, {3, 7}, {7, 7}};
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 4);
    painter.end();
    return QCursor(pointer, 0, 0);
}

} // namespace

void CSceneView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!m_dragItem) {
        const bool farEnough = (at - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
        if (m_pressItem && (event->buttons() & Qt::LeftButton) && farEnough && state() != EditingState)
            BeginDrag(m_pressItem);
        else
            QTreeWidget::mouseMoveEvent(event);
        if (!m_dragItem)
            return;
    }
    m_autoScroll.stop();
    if (QTreeWidgetItem* over = itemAt(at)) {
        if (m_dropItem && m_dropItem != over)
            m_dropItem->setBackground(0, QBrush());
        m_dropItem = over;
        m_dropItem->setBackground(0, palette().brush(QPalette::Highlight));
    }
    const int height = viewport()->height();
    m_scrollDirection = at.y() >= 0 && at.y() <= kScrollBand ? -1
                        : at.y() >= height - kScrollBand && at.y() <= height ? 1
                                                                             : 0;
    if (m_scrollDirection != 0)
        m_autoScroll.start();
}

void CSceneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragItem) {
        m_pressItem = nullptr;
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    QTreeWidgetItem* dragged = m_dragItem;
    QTreeWidgetItem* target = m_dropItem;
    EndDrag();
    DropItem(dragged, target);
}

void CSceneView::BeginDrag(QTreeWidgetItem* item)
{
    if (state() == EditingState)
        return;
    bool made = false;
    const QCursor pointer = SceneDragCursor(&made);
    if (!made) {
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QStringLiteral("Could not create drag image list for scene view."), MB_OK));
        m_pressItem = nullptr;
        return;
    }
    m_dragItem = item;
    m_dropItem = nullptr;
    setCursor(pointer);
    grabMouse();
}

void CSceneView::EndDrag()
{
    m_autoScroll.stop();
    if (m_dragItem) {
        releaseMouse();
        unsetCursor();
    }
    if (m_dropItem)
        m_dropItem->setBackground(0, QBrush());
    m_dragItem = nullptr;
    m_dropItem = nullptr;
    m_pressItem = nullptr;
}

void CSceneView::OnAutoScroll()
{
    if (!m_dragItem || m_scrollDirection == 0) {
        m_autoScroll.stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + m_scrollDirection * bar->singleStep());
}

bool CSceneView::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    if (!dragged || !target || dragged == target || SceneItemWithin(target, dragged))
        return false;
    CNode* node = NodeOf(dragged);
    CNode* onto = NodeOf(target);
    if (!node || !onto || IsFixed(*node))
        return false;
    // A drop on a camera is a drop on the item above it.
    if (SceneIsCamera(*onto)) {
        if (QTreeWidgetItem* above = ScenePreviousSibling(target, *this)) {
            if (CNode* aboveNode = NodeOf(above))
                onto = aboveNode;
        }
    }
    if (onto == node)
        return false;
    return DropNode(node, onto);
}

bool CSceneView::DropNode(CNode* dragged, CNode* target)
{
    if (!dragged || !target)
        return false;
    CNode* oldParent = dragged->GetParent();
    CNode* newParent = target->GetParent();
    if (oldParent && oldParent != newParent) {
        // The node leaves its group (the group goes when it was its last).
        const bool onlyChild = oldParent->GetChildCount() == 1;
        auto* leave = new CUndoUngroup(onlyChild ? oldParent : dragged);
        leave->SetDissolve(onlyChild);
        if (onlyChild || dragged->GetChildCount() == 0) {
            leave->Finish();
            m_document.GetUndoList().Add(leave);
        } else {
            // A group leaving a group: its own members must stay with it.
            delete leave;
            dragged->AddRef("CSceneView::DropNode");
            oldParent->RemoveChild(dragged);
            if (CNode* above = oldParent->GetParent())
                above->AddChild(dragged);
            else
                dragged->SetParent(nullptr);
            dragged->Release("CSceneView::DropNode");
        }
    }
    m_document.UpdateAllViews(nullptr, hint::kNodesLeft, dragged);
    if (!newParent) {
        if (CNode* still = dragged->GetParent()) {
            dragged->AddRef("CSceneView::DropNode");
            still->RemoveChild(dragged);
            dragged->SetParent(nullptr);
            dragged->Release("CSceneView::DropNode");
        }
    }
    if (newParent && newParent != oldParent) {
        auto* join = new CUndoAddToGroup(newParent, dragged);
        join->Finish();
        m_document.GetUndoList().Add(join);
        m_document.UpdateAllViews(nullptr, hint::kStructureChanged, dragged);
        return true;
    }
    // Siblings, or both top-level: the dragged node takes the target's place.
    m_document.MakeGLCurrent(true);
    if (CSceneGraph* scene = CurrentScene())
        scene->SwapPriority(dragged, target);
    m_document.UpdateAllViews(nullptr, hint::kStructureChanged, dragged);
    CSceneGraph::RecordSwapPriority(*dragged, *target);
    return true;
}

// ---- the context menu: the canvas view's, for the selection ----

void CSceneView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->pos();
    if (event->reason() != QContextMenuEvent::Mouse || !viewport()->rect().contains(at))
        at = viewport()->rect().center();
    SendContextMenu(at);
    event->accept();
}

void CSceneView::SendContextMenu(const QPoint& viewPoint)
{
    if (!m_document.GetSelectedNode())
        return;
    auto* canvas = dynamic_cast<QWidget*>(m_document.GetMfcglView());
    if (!canvas)
        return;
    const QPoint global = viewport()->mapToGlobal(viewPoint);
    const QPointF local = canvas->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
}

} // namespace orvia::scenes
