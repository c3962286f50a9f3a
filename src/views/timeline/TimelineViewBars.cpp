// The timeline view and its bars: presses that select keys, bar selection,
// the finished bar drag applied to every selected bar with its undo step,
// moved keys, and the view's keys.

#include "views/timeline/TimelineView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAdjustTL.h"
#include "document/undo/UndoList.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/animation/KeyTrack.h"
#include "scene/node/Node.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineItem.h"
#include "views/ports/TimelinePlacement.h"
#include "platform/services/ServiceSlot.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace orvia::timeline {

namespace {

// A bar's window id as its WM_COMMAND carries it.
constexpr uintptr_t kBarsControlId = 0xFFFF;
// Frames tried around a press, nearest first.
constexpr int32_t kBarsKeySearch[] = {0, 1, -1, 2, -2, 3, -3};

uint32_t BarsChannelHint(int32_t attribute)
{
    return hint::Pack(hint::kChannelPicked, static_cast<uint32_t>(std::max(attribute, 0)));
}

// The timeline frame around a view (null when the view stands alone).
CTimelineFrame* BarsEnclosingFrame(QWidget* view)
{
    for (QWidget* parent = view ? view->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
        if (auto* frame = dynamic_cast<CTimelineFrame*>(parent))
            return frame;
    }
    return nullptr;
}

} // namespace

intptr_t CTimelineView::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                  std::unique_ptr<MessagePayload> payload)
{
    (void)payload;
    if (message == msg::UWM_LAYOUT_RESTORED) {
        // The main window restored the layout: the frame takes its saved
        // place again and, asked to, the rows are laid out for its size.
        views::ITimelinePlacement* placement = Service<views::ITimelinePlacement>();
        CTimelineFrame* frame = BarsEnclosingFrame(this);
        const bool placed = placement && frame && placement->PlaceTimelineFrame(*frame);
        if (wParam != 0 || lParam != 0)
            LayoutAllRows();
        return placed ? 1 : 0;
    }
    auto* bar = reinterpret_cast<CTimelineItem*>(lParam);
    if (!IsBarAlive(bar))
        return 0;
    if (message == msg::UWM_TLM_SELECTBAR)
        return SelectBar(*bar) ? 1 : 0;
    if (message == msg::WM_COMMAND)
        OnBarCommand(bar, static_cast<uint32_t>(wParam >> 16));
    return 0;
}

void CTimelineView::PostBarCommand(CTimelineItem& bar, uint32_t code)
{
    PostMessage(m_receiver.Ref(), msg::WM_COMMAND, (static_cast<uintptr_t>(code) << 16) | kBarsControlId,
                reinterpret_cast<intptr_t>(&bar));
}

void CTimelineView::OnBarCommand(CTimelineItem* bar, uint32_t code)
{
    if (code == kBarEditFinished)
        OnBarEditFinished(*bar);
    else if (code == kBarKeysChanged)
        OnBarKeysChanged(*bar);
}

bool CTimelineView::SelectBar(CTimelineItem& bar)
{
    QTreeWidgetItem* row = nullptr;
    for (auto it = m_rows.cbegin(); it != m_rows.cend() && !row; ++it) {
        if (BarOf(it.value()) == &bar)
            row = it.value();
        for (int c = 0; it.value() && c < it.value()->childCount() && !row; ++c) {
            if (BarOf(it.value()->child(c)) == &bar)
                row = it.value()->child(c);
        }
    }
    if (!row)
        return false;
    if (row->parent() && bar.IsNodeBar())
        return true;
    NotifyDocument(bar.IsNodeBar() ? hint::kSelectNode : BarsChannelHint(bar.GetAttribute()), bar.GetNode());
    RefreshSelection();
    return true;
}

void CTimelineView::NotifyDocument(uint32_t hintWord, CNode* node)
{
    m_document.UpdateAllViews(this, hintWord, node);
}

// The key nearest to the press within 3 frames: for a node row a key of
// any attribute, for an attribute row one of its own.
bool CTimelineView::OnBarPressed(CTimelineItem& bar, int frameX)
{
    m_currentBar = &bar;
    m_selectedKey = -1;
    CNode* node = bar.GetNode();
    if (!node)
        return false;
    const int32_t frame = m_frame.XToFrame(frameX);
    for (int32_t offset : kBarsKeySearch) {
        const int32_t at = frame + offset;
        const bool keyed = bar.IsNodeBar() ? node->GetKeyCountAt(at) != 0
                                           : node->GetKey(bar.GetAttribute(), at, nullptr, nullptr, nullptr);
        if (keyed && frame >= 0) {
            m_selectedKey = at;
            break;
        }
    }
    const QString time = m_frame.TimeCode(m_selectedKey);
    if (m_selectedKey < 0) {
        ShowStatusText(QString());
    } else if (bar.IsNodeBar()) {
        ShowStatusText(QStringLiteral("Keyframe selected at %1 for %2").arg(time, node->GetNodeName()));
    } else {
        double value = 0.0;
        node->GetKey(bar.GetAttribute(), m_selectedKey, &value, nullptr, nullptr);
        ShowStatusText(QString::asprintf("Keyframe selected at %s for %s of %s (set to %-7.3f)",
                                         time.toUtf8().constData(), bar.Text().toUtf8().constData(),
                                         node->GetNodeName().toUtf8().constData(), value));
    }
    bar.SetSelectedKey(m_selectedKey);
    return m_selectedKey >= 0;
}

// The dragged bar's node and its ancestors in the active transition are
// told; then the same start and end changes go to the other selected bars.
void CTimelineView::OnBarEditFinished(CTimelineItem& bar)
{
    m_currentBar = &bar;
    CNode* target = bar.GetNode();
    if (!target)
        return;
    const QString active = ActiveTransformName();
    for (CNode* parent = target->GetParent(); parent && parent->HasTransformation(active);
         parent = parent->GetParent()) {
        FindRow(parent, -1, false);
        target = parent;
    }
    LayoutAllRows();
    NotifyDocument(BarsChannelHint(bar.GetAttribute()), target);
    RefreshSelection();
    ApplyGroupDrag(bar, bar.GetStartChange(), bar.GetEndChange());
}

void CTimelineView::OnBarKeysChanged(CTimelineItem& bar)
{
    m_currentBar = &bar;
    LayoutAllRows();
    if (CKeyTrack* track = bar.GetKeyTrack())
        track->IsConstant();
    const uint32_t attribute = bar.IsNodeBar() ? 0u : static_cast<uint32_t>(bar.GetAttribute());
    m_document.UpdateAllViews(nullptr, hint::Pack(hint::kAttributeChanged, attribute), bar.GetNode());
    if (!bar.IsNodeBar()) {
        if (CTimelineItem* nodeBar = BarOf(m_rows.value(bar.GetNode())))
            nodeBar->update();
    }
}

// Every other selected root bar that shows in the view takes the changes.
// A bar is passed over only when it lies wholly right of the view's
// visible width (a fixed screen limit left bars behind on wide desktops).
void CTimelineView::ApplyGroupDrag(CTimelineItem& bar, int32_t startChange, int32_t endChange)
{
    if (startChange == 0 && endChange == 0)
        return;
    auto* step = new CUndoAdjustTL(bar.GetNode());
    step->SetShifts(startChange, endChange);
    step->AddNode(bar.GetNode());
    const int visibleWidth = viewport()->width();
    for (CTimelineItem* other : std::vector<CTimelineItem*>(m_bars)) {
        CNode* node = other->GetNode();
        if (other == &bar || !node || !other->IsSelected() || !other->IsNodeBar() || other->isHidden())
            continue;
        QTreeWidgetItem* row = m_rows.value(node);
        if (!row || row->parent() || BarOf(row) != other || other->x() > visibleWidth)
            continue;
        // The end moves with the start; the end change comes on top, as the
        // undo step takes them back.
        if (startChange != 0)
            node->SetStartFrame(node->GetStartFrame() + startChange, true);
        if (endChange != 0)
            node->SetEndFrame(node->GetEndFrame() + endChange, true, true);
        step->AddNode(node);
        PositionBar(*other, row);
    }
    m_document.GetUndoList().Add(step);
    NotifyDocument(hint::kKeysChanged, bar.GetNode());
}

void CTimelineView::OnSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (!previous || !BarOf(previous))
        return;
    CTimelineItem* bar = BarOf(current);
    if (m_notifySelection && bar)
        NotifyDocument(bar->IsNodeBar() ? hint::kSelectNode : BarsChannelHint(bar->GetAttribute()), bar->GetNode());
    RefreshSelection();
}

bool CTimelineView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (CTimelineBar* timelineBar = m_frame.Bar())
                timelineBar->SelectAdjacentTab(key->key() == Qt::Key_Backtab);
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void CTimelineView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+F6 and Ctrl+Shift+F6 step through the main window's child windows.
    if (event->key() == Qt::Key_F6 && (event->modifiers() & Qt::ControlModifier)) {
        for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto* area = qobject_cast<QMdiArea*>(parent)) {
                if (event->modifiers() & Qt::ShiftModifier)
                    area->activatePreviousSubWindow();
                else
                    area->activateNextSubWindow();
                return;
            }
        }
        return;
    }
    if (HandleArrowKey(*event))
        return;
    const int before = verticalScrollBar()->value();
    QTreeWidget::keyPressEvent(event);
    if (verticalScrollBar()->value() != before)
        LayoutAllRows();
}

} // namespace orvia::timeline
