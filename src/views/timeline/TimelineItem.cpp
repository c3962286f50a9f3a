#include "views/timeline/TimelineItem.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMoveKF.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineView.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace orvia::timeline {

namespace {

const char* const kItemReference = "CTimelineItem::CTimelineItem";
const char* const kItemRelease = "CTimelineItem::~CTimelineItem";
constexpr uint32_t kItemUnselectedFill = 0xC0C0C0;
constexpr uint32_t kItemUnselectedText = 0x808080;
constexpr uint32_t kItemKeyColour = 0x00F0F0;
constexpr uint32_t kItemCurrentFrameColour = 0x00FF00;
constexpr int kItemTextGap = 2;
constexpr int kItemEndMarkerWidth = 4;
constexpr int kItemMiddleMarkerHalf = 2;
const QString kItemCameraName = QStringLiteral("Camera");

// A COLORREF (0x00BBGGRR) as a colour.
QColor ItemColour(uint32_t colourRef)
{
    return QColor(static_cast<int>(colourRef & 0xFF), static_cast<int>((colourRef >> 8) & 0xFF),
                  static_cast<int>((colourRef >> 16) & 0xFF));
}

} // namespace

CTimelineItem::CTimelineItem(CNode* node, int32_t attribute, CTimelineView& view)
    : QWidget(view.viewport()), m_view(view), m_node(node), m_attribute(attribute)
{
    if (m_node)
        m_node->AddRef(kItemReference);
    m_keyAttribute = attribute;
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

CTimelineItem::~CTimelineItem()
{
    if (m_node)
        m_node->Release(kItemRelease);
}

void CTimelineItem::SetSelected(bool selected)
{
    m_selected = selected;
}

CKeyTrack* CTimelineItem::GetKeyTrack() const
{
    if (!m_node || IsNodeBar())
        return nullptr;
    CTransformation* transformation = m_node->GetActiveTransformation();
    return transformation ? transformation->GetKeyTrack(m_attribute) : nullptr;
}

std::vector<CTimelineItem::KeyAt> CTimelineItem::RowKeys() const
{
    std::vector<KeyAt> keys;
    const CTransformation* transformation = m_node ? m_node->GetActiveTransformation() : nullptr;
    if (!transformation)
        return keys;
    const std::vector<int32_t> tracks =
        IsNodeBar() ? transformation->GetTrackIds() : std::vector<int32_t>{m_attribute};
    for (int32_t attribute : tracks) {
        for (int32_t r = transformation->GetFirstKeyFrame(attribute); r >= 0;
             r = transformation->GetNextKeyFrame(attribute, r))
            keys.push_back({attribute, r});
    }
    return keys;
}

int CTimelineItem::KeyX(int32_t relative) const
{
    return m_view.Frame().FrameToX(m_node->GetStartFrame() + relative) - m_view.BarFrameX(*this);
}

std::vector<CTimelineItem::KeyMarker> CTimelineItem::KeyMarkers() const
{
    std::vector<KeyMarker> markers;
    const CTransformation* transformation = m_node ? m_node->GetActiveTransformation() : nullptr;
    if (!transformation)
        return markers;
    const int32_t last = transformation->GetLength() - 1;
    std::set<int> drawn;
    for (const KeyAt& at : RowKeys()) {
        const int x = KeyX(at.relative);
        if (!drawn.insert(x).second)
            continue;
        if (at.relative == 0)
            markers.push_back({x, KeyMarker::Kind::Start});
        else if (at.relative == last)
            markers.push_back({x, KeyMarker::Kind::End});
        else if (x <= width() + kItemMiddleMarkerHalf)
            markers.push_back({x, KeyMarker::Kind::Middle});
    }
    std::sort(markers.begin(), markers.end(), [](const KeyMarker& a, const KeyMarker& b) { return a.x < b.x; });
    return markers;
}

int32_t CTimelineItem::PickKey(int x, int y, bool store)
{
    const CTransformation* transformation = m_node ? m_node->GetActiveTransformation() : nullptr;
    if (!transformation)
        return -1;
    const bool upper = y < height() / 2;
    const int32_t last = transformation->GetLength() - 1;
    const int32_t start = m_node->GetStartFrame();
    const auto near = [this, x](int32_t relative) { return std::abs(x - KeyX(relative)) < kPickTolerance; };
    if (!IsNodeBar()) {
        for (int32_t r = transformation->GetFirstKeyFrame(m_attribute); r >= 0;
             r = transformation->GetNextKeyFrame(m_attribute, r)) {
            if (r == last && !upper)
                continue;
            if (near(r))
                return start + r;
        }
        return -1;
    }
    // A node row never picks the key on the first frame, nor in the lower
    // half the key on the last: those presses drag the bar's ends.
    int32_t picked = -1;
    for (int32_t attribute : transformation->GetTrackIds()) {
        for (int32_t r = transformation->GetFirstKeyFrame(attribute); r >= 0;
             r = transformation->GetNextKeyFrame(attribute, r)) {
            if (r == 0)
                continue;
            if (r == last && !upper)
                break;
            if (!near(r))
                continue;
            if (picked < 0)
                picked = start + r;
            if (store) {
                m_keyAttribute = attribute;
                m_hitAttributes.push_back(attribute);
            }
        }
    }
    return picked;
}

QString CTimelineItem::TimeCode(int32_t frame) const
{
    return m_view.Frame().TimeCode(frame);
}

void CTimelineItem::ShowStatus(const QString& text) const
{
    m_view.ShowStatusText(text);
}

void CTimelineItem::paintEvent(QPaintEvent* event)
{
    (void)event;
    if (!m_node)
        return;
    QPainter painter(this);
    const QColor fill = m_selected ? ItemColour(static_cast<uint32_t>(m_node->GetUIColor()))
                                   : ItemColour(kItemUnselectedFill);
    const QColor text =
        m_selected ? palette().color(QPalette::HighlightedText) : ItemColour(kItemUnselectedText);
    painter.fillRect(rect(), fill);
    const QRect tracking = CTimelineTracker::TrackingRect(width(), height());
    const int textLeft = tracking.height() / 2 + kItemTextGap;
    painter.setPen(text);
    painter.setFont(m_view.BarFont());
    const QString shown = IsNodeBar() ? m_node->GetNodeName() : m_text;
    const QRect textBox(textLeft, 0, std::max(0, width() - textLeft), height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(shown, Qt::ElideRight, textBox.width()));
    PaintKeyMarkers(painter);
    const int current = m_view.Frame().GetCurrentX() - m_view.BarFrameX(*this);
    if (current >= 0 && current <= width() - 1) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(current, 0, 1, height(), ItemColour(kItemCurrentFrameColour));
    }
}

void CTimelineItem::PaintKeyMarkers(QPainter& painter) const
{
    // Exclusive-or drawing: each x is drawn once, so no marker cancels
    // another.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor key = ItemColour(kItemKeyColour);
    for (const KeyMarker& marker : KeyMarkers()) {
        switch (marker.kind) {
        case KeyMarker::Kind::Start:
            painter.fillRect(QRect(marker.x, 0, kItemEndMarkerWidth + 1, height()), key);
            break;
        case KeyMarker::Kind::End:
            painter.fillRect(QRect(marker.x - kItemEndMarkerWidth, 0, kItemEndMarkerWidth + 1, height()), key);
            break;
        case KeyMarker::Kind::Middle:
            painter.fillRect(
                QRect(marker.x - kItemMiddleMarkerHalf, 0, 2 * kItemMiddleMarkerHalf + 1, height()), key);
            break;
        }
    }
}

void CTimelineItem::contextMenuEvent(QContextMenuEvent* event)
{
    m_view.ShowBarMenu(*this, event->globalPos());
}

void CTimelineItem::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        m_view.OnBarPressed(*this, at.x() + m_view.BarFrameX(*this));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_view.OnBarPressed(*this, at.x() + m_view.BarFrameX(*this));
    m_startChange = 0;
    m_endChange = 0;
    m_selectedKey = -1;
    if (IsNodeBar())
        m_keyAttribute = kNoAttribute;
    m_hitAttributes.clear();
    if (!m_node)
        return;
    const bool fine = m_view.Frame().IsFineZoom();
    if (!fine)
        m_selectedKey = PickKey(at.x(), at.y(), true);
    if (!m_selected || (event->modifiers() & Qt::ControlModifier))
        m_view.SelectBar(*this);
    m_dragOrigin = m_selectedKey;
    m_keysMoved = false;
    if (m_selectedKey >= 0) {
        m_keyDragging = true;
        setCursor(Qt::SizeHorCursor);
        return;
    }
    if (fine)
        return;
    m_tracker.Begin(CTimelineTracker::TrackingRect(width(), height()), at);
}

void CTimelineItem::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_tracker.IsTracking()) {
        m_tracker.Track(at);
        ShowRangeStatus(m_tracker.Current());
        return;
    }
    if (!m_keyDragging) {
        m_hitAttributes.clear();
        if (IsNodeBar())
            m_keyAttribute = kNoAttribute;
        if (!m_view.Frame().IsFineZoom() && m_node)
            setCursor(PickKey(at.x(), at.y(), false) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    if (m_keyAttribute == kNoAttribute && m_hitAttributes.empty())
        return;
    m_keysMoved = true;
    DragKeysTo(at.x());
}

void CTimelineItem::DragKeysTo(int x)
{
    const int32_t frame = m_view.Frame().XToFrame(x + m_view.BarFrameX(*this));
    if (frame < 0)
        return;
    const std::vector<int32_t> attributes = IsNodeBar() ? m_hitAttributes : std::vector<int32_t>{m_attribute};
    CTransformation* transformation = m_node->GetActiveTransformation();
    for (int32_t attribute : attributes) {
        if (!transformation || !transformation->GetKeyTrack(attribute))
            continue;
        if (m_node->MoveKey(attribute, m_selectedKey, frame))
            m_node->KeyMoved(attribute, frame, m_selectedKey);
    }
    update();
    m_view.PostBarCommand(*this, CTimelineView::kBarKeysChanged);
    ShowStatus(QStringLiteral("Moved to %1 (%2 relative to object)")
                   .arg(TimeCode(frame), TimeCode(frame - m_node->GetStartFrame())));
    m_selectedKey = frame;
}

void CTimelineItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_tracker.IsTracking()) {
        FinishRangeDrag();
        return;
    }
    if (m_keyDragging)
        FinishKeyDrag();
}

void CTimelineItem::FinishKeyDrag()
{
    m_keyDragging = false;
    m_hitAttributes.clear();
    if (IsNodeBar())
        m_keyAttribute = kNoAttribute;
    unsetCursor();
    if (!m_keysMoved)
        return;
    auto* step = new CUndoMoveKF(m_node);
    step->SetMove(m_dragOrigin, m_selectedKey, IsNodeBar() ? CUndoMoveKF::kEveryAttribute : m_attribute);
    m_view.Document().GetUndoList().Add(step);
    // The selected node's path goes through the moved keys.
    CTimelineView::RebuildMotionPath(m_view.Document().GetSelectedNode());
    m_keysMoved = false;
}

void CTimelineItem::FinishRangeDrag()
{
    const QRect original = m_tracker.Original();
    const QRect tracked = m_tracker.Current();
    m_tracker.End();
    if (tracked.left() != original.left() || tracked.width() != original.width())
        ApplyRange(tracked);
    // The click the view hears: it moves the other selected bars alike.
    m_view.PostBarCommand(*this, CTimelineView::kBarEditFinished);
}

// The tracked rectangle's ends in bar coordinates become the node's start
// and end: a moved left end moves the start (never for "Camera"); a changed
// width moves the end to the right end's frame, or keeps it where it was
// when only the left end moved.
void CTimelineItem::ApplyRange(const QRect& tracked)
{
    const int barX = m_view.BarFrameX(*this);
    const int left = tracked.left();
    const int right = tracked.left() + tracked.width();
    const int32_t oldStart = m_node->GetStartFrame();
    if (left != 0 && m_node->GetNodeName() != kItemCameraName) {
        const int32_t start = std::max(0, m_view.Frame().XToFrame(left + barX));
        m_startChange = start - oldStart;
        m_node->SetStartFrame(start, true);
    }
    if (tracked.width() != width()) {
        const int32_t endBefore = m_node->GetEndFrame();
        const bool rightMoved = right != width();
        const int32_t end = rightMoved ? m_view.Frame().XToFrame(right + barX) : endBefore - m_startChange;
        m_node->SetEndFrame(end, true, true);
        m_endChange = m_node->GetEndFrame() - endBefore;
    }
    // The path's samples follow the node's new frames; a picture's image
    // effect prepares itself again for them.
    CTimelineView::RebuildMotionPath(m_node);
    CPrimitive* primitive = m_node->GetPrimitive();
    if (primitive && primitive->GetTypeId() == orvia::ptype::Image2D && primitive->GetAttachedImageEffect())
        primitive->RequestRebuild();
    m_view.viewport()->update();
}

void CTimelineItem::ShowRangeStatus(const QRect& tracked) const
{
    const int barX = m_view.BarFrameX(*this);
    const int32_t oldStart = m_node->GetStartFrame();
    const int32_t start =
        std::max(0, tracked.left() != 0 ? m_view.Frame().XToFrame(tracked.left() + barX) : oldStart);
    const int32_t end = tracked.width() != width()
                            ? m_view.Frame().XToFrame(tracked.left() + tracked.width() + barX)
                            : m_node->GetEndFrame() + (start - oldStart);
    ShowStatus(QStringLiteral("%1 starts at %2, ends at %3, duration %4")
                   .arg(m_node->GetNodeName(), TimeCode(start), TimeCode(end), TimeCode(end - start)));
}

void CTimelineItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    (void)event;
    m_view.PostBarCommand(*this, CTimelineView::kBarKeysChanged);
}

} // namespace orvia::timeline
