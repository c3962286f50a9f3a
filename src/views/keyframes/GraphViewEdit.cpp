// CGraphView's editing: point conversion, picks, key, handle and curve
// drags, the context menu and the view's commands.

#include "views/keyframes/GraphView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/keyframes/GraphCommandIds.h"
#include "views/keyframes/GraphViewPrivate.h"
#include "views/ports/GraphEaseOptions.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace orvia::keyframes {

namespace {

constexpr int32_t kGraphFirstEaseKind = 3;
constexpr int32_t kGraphLastEaseKind = 6;

struct GraphInterpolationItem
{
    uint32_t command;
    int32_t kind;
    const char* menuText;
    const char* displayName;
};

constexpr GraphInterpolationItem kGraphInterpolationItems[] = {
    {kCmdGraphLinear, 0, "Linear", "Linear interpolation"},
    {kCmdGraphSpline, 1, "Spline", "Spline interpolation"},
    {kCmdGraphJump, 2, "Jump", "Jump interpolation"},
    {kCmdGraphEase, 3, "Ease", "Ease Interpolation"},
};

const GraphInterpolationItem* GraphItemOf(uint32_t command)
{
    for (const GraphInterpolationItem& item : kGraphInterpolationItems) {
        if (item.command == command)
            return &item;
    }
    return nullptr;
}

const GraphInterpolationItem& GraphItemOfKind(int32_t kind)
{
    if (kind >= kGraphFirstEaseKind)
        return kGraphInterpolationItems[3];
    return kGraphInterpolationItems[std::clamp(kind, 0, 2)];
}

QString GraphNodeName(const CNode& node)
{
    return QString::fromStdString(node.GetName());
}

QString GraphTableName(int32_t attribute)
{
    const char* name = attr::SharedName(attribute);
    return name ? QString::fromLatin1(name) : QStringLiteral("Unknown Attribute");
}

QAction* GraphAddItem(QMenu& menu, const QString& text, uint32_t command, bool enabled = true, bool checked = false)
{
    QAction* action = menu.addAction(text);
    action->setData(command);
    action->setEnabled(enabled);
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

} // namespace

KeyPoint CGraphView::PixelToPoint(QPoint pixel) const
{
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    const GraphViewState& s = *m_state;
    const double winY = h - pixel.y() - 1;
    return {s.firstFrame + pixel.x() / w * (s.lastFrame - s.firstFrame),
            s.valueMinimum + winY / h * (s.valueMaximum - s.valueMinimum)};
}

QPoint CGraphView::PointToPixel(double frame, double value) const
{
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    const GraphViewState& s = *m_state;
    const double frames = s.lastFrame - s.firstFrame;
    const double values = s.valueMaximum - s.valueMinimum;
    const double winX = frames != 0.0 ? (frame - s.firstFrame) / frames * w : 0.0;
    const double winY = values != 0.0 ? (value - s.valueMinimum) / values * h : 0.0;
    return {static_cast<int>(winX), static_cast<int>(h - winY - 1)};
}

bool CGraphView::ResolvePick(int64_t name, const KeyPoint& point)
{
    GraphViewState& s = *m_state;
    ClearSelection();
    if (name < 0)
        return false;
    const std::optional<DecodedPick> pick = DecodePickName(static_cast<uint32_t>(name));
    if (!pick)
        return false;
    const auto id = s.pickMap.find(pick->nodeIndex);
    CSceneGraph* scene = m_document.GetCurrentScene();
    CNode* node = id != s.pickMap.end() && scene ? scene->GetNodeById(id->second) : nullptr;
    if (!node || pick->attribute < 0)
        return false;
    s.selectedNode = node;
    s.selectedAttribute = pick->attribute;
    s.nodeStart = node->GetStartFrame();
    const double relative = point.frame - s.nodeStart;
    const CTransformation* transformation = node->GetActiveTransformation();
    const CKeyTrack* track = transformation ? transformation->GetKeyTrack(pick->attribute) : nullptr;
    if (track && pick->part == GraphPart::Key) {
        s.selectedKey = NearestKey(*track, relative);
    } else if (track && pick->part == GraphPart::Handle) {
        const HandlePick handle = NearestHandle(*track, relative, point.value);
        s.handleKey = handle.key;
        s.handleSide = handle.side;
    }
    return true;
}

void CGraphView::SelectAt(QPoint point, bool add)
{
    GraphViewState& s = *m_state;
    const KeyPoint clicked = PixelToPoint(point);
    if (!ResolvePick(PickAt(point), clicked))
        return;
    if (add && s.selectedKey < 0) {
        s.selectedKey = static_cast<int32_t>(clicked.frame - s.nodeStart);
        s.selectedNode->SetKeyFrame(s.selectedAttribute, s.nodeStart + s.selectedKey, clicked.value, -1, 0, nullptr,
                                    true);
    }
    UpdateTitle();
    if (s.selectedKey >= 0)
        setCursor(Qt::SizeAllCursor);
    else if (s.handleKey >= 0)
        setCursor(Qt::CrossCursor);
    else
        setCursor(Qt::SizeVerCursor);
    update();
    Notify(hint::kAttributeChanged, this);
}

KeyPoint CGraphView::KeepHandlePixels(const KeyPoint& key, const KeyPoint& candidate) const
{
    const int32_t start = m_state->nodeStart;
    const QPoint keyPixel = PointToPixel(key.frame + start, key.value);
    const QPoint handlePixel = PointToPixel(candidate.frame + start, candidate.value);
    const GraphPixel kept = KeepHandleDistance({keyPixel.x(), keyPixel.y()}, {handlePixel.x(), handlePixel.y()});
    if (kept == GraphPixel{handlePixel.x(), handlePixel.y()})
        return candidate;
    const KeyPoint point = PixelToPoint(QPoint(kept.x, kept.y));
    return {point.frame - start, point.value};
}

void CGraphView::DragKey(CNode& node, const KeyPoint& point)
{
    GraphViewState& s = *m_state;
    CTransformation* transformation = node.GetActiveTransformation();
    if (!transformation)
        return;
    const int32_t key = s.selectedKey;
    const int32_t attribute = s.selectedAttribute;
    int32_t easeTime = 0;
    int32_t kind = -1;
    if (!transformation->GetKeyParams(key, attribute, &easeTime, &kind, nullptr))
        return;
    const std::optional<KeyDrag> drag =
        DragKeyTarget(key, transformation->GetLength(), transformation->GetPrevKeyFrame(attribute, key),
                      transformation->GetNextKeyFrame(attribute, key), point.frame - s.nodeStart);
    if (!drag)
        return;
    const int32_t from = s.nodeStart + key;
    const int32_t to = s.nodeStart + drag->frame;
    if (!node.ChangeKey(attribute, from, point.value, easeTime, kind, to))
        return;
    ShowStatus(QString::asprintf("Keyframe %s set to %-7.3f  (%s of %s)", qUtf8Printable(TimeCode(to)), point.value,
                                 qUtf8Printable(GraphTableName(attribute)), qUtf8Printable(GraphNodeName(node))));
    node.KeyMoved(attribute, to, from);
    s.selectedKey = drag->frame;
}

void CGraphView::DragSelectedHandle(CNode& node, const KeyPoint& point)
{
    GraphViewState& s = *m_state;
    CTransformation* transformation = node.GetActiveTransformation();
    const int32_t attribute = s.selectedAttribute;
    KeyFrame key;
    if (!transformation || !transformation->GetKeyData(attribute, s.handleKey, key))
        return;
    key.frame = s.handleKey;
    HandleDragContext context;
    context.previousKey = transformation->GetPrevKeyFrame(attribute, s.handleKey);
    context.nextKey = transformation->GetNextKeyFrame(attribute, s.handleKey);
    if (context.previousKey >= 0) {
        int32_t kind = -1;
        transformation->GetKeyParams(context.previousKey, attribute, nullptr, &kind, nullptr);
        context.previousKind = CKeyTrack::ResolveInterpolation(kind);
    }
    context.first = s.handleKey == 0;
    context.last = s.handleKey == transformation->GetLength() - 1;
    context.keepDistance = [this](const KeyPoint& at, const KeyPoint& candidate) {
        return KeepHandlePixels(at, candidate);
    };
    const KeyFrame moved = DragHandle(key, s.handleSide, {point.frame - s.nodeStart, point.value}, context);
    if (transformation->SetKeyData(attribute, s.handleKey, moved))
        node.InvalidateStateCaches();
}

void CGraphView::ShiftCurve(CNode& node, const KeyPoint& point)
{
    const int32_t attribute = m_state->selectedAttribute;
    const int32_t frame = m_state->nodeStart + static_cast<int32_t>(point.frame - m_state->nodeStart);
    if (!node.OffsetAttributeKeys(attribute, frame, point.value, false, false))
        return;
    ShowStatus(QString::asprintf("Adjusted path for %s of %s to {%-7.3f @ %s}",
                                 qUtf8Printable(AttributeName(node, attribute)), qUtf8Printable(GraphNodeName(node)),
                                 point.value, qUtf8Printable(TimeCode(frame))));
}

void CGraphView::DragTo(QPoint pixel)
{
    GraphViewState& s = *m_state;
    if (m_dirty) {
        UpdateTitle();
        UpdateLayout();
    }
    CNode* node = s.selectedNode;
    if (!node || s.selectedAttribute < 0)
        return;
    // The position of a node on a motion path is the path's to edit.
    if (IsPathControlled(*node, s.selectedAttribute))
        return;
    const KeyPoint point = PixelToPoint(pixel);
    if (s.selectedKey >= 0)
        DragKey(*node, point);
    else if (s.handleKey >= 0)
        DragSelectedHandle(*node, point);
    else
        ShiftCurve(*node, point);
    // Handle drags are announced at the release.
    if (s.handleKey < 0)
        Notify(hint::kAttributeChanged, this);
    repaint();
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SelectAt(event->position().toPoint(), false);
    QWidget::mousePressEvent(event);
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        DragTo(event->position().toPoint());
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dirty = true;
        if (m_state->handleKey >= 0)
            Notify(hint::kAttributeChanged, this);
        UpdateLayout();
        m_state->handleKey = -1;
        m_state->handleSide = HandleSide::None;
    }
    QWidget::mouseReleaseEvent(event);
}

std::unique_ptr<QMenu> CGraphView::BuildContextMenu(QPoint point)
{
    GraphViewState& s = *m_state;
    const int64_t hit = PickAt(point);
    const bool onCurve = hit >= 0 && DecodePickName(static_cast<uint32_t>(hit)).has_value();
    SelectAt(point, false);
    auto menu = std::make_unique<QMenu>(this);
    CNode* node = s.selectedNode;
    if (node && s.handleKey >= 0) {
        if (IsPathControlled(*node, s.selectedAttribute))
            return nullptr;
        const KeyFrame* key = nullptr;
        if (CTransformation* transformation = node->GetActiveTransformation())
            key = transformation->FindKey(s.selectedAttribute, s.handleKey);
        const bool locked = key && key->tangentLock;
        GraphAddItem(*menu, QStringLiteral("Lock Tangent"), kCmdGraphLockTangent, true, locked);
        GraphAddItem(*menu, QStringLiteral("Break Tangent"), kCmdGraphBreakTangent, true, !locked);
        return menu;
    }
    GraphAddItem(*menu, QStringLiteral("Show Grid"), kCmdGraphShowGrid, true, s.showGrid);
    GraphAddItem(*menu, QStringLiteral("Change Bkg Color"), kCmdGraphBackgroundColour);
    if (!onCurve) {
        CNode* selected = m_document.GetSelectedNode();
        const CTransformation* transformation = selected ? selected->GetActiveTransformation() : nullptr;
        if (transformation) {
            menu->addSeparator();
            menu->addAction(QStringLiteral("Show graph for:"))->setEnabled(false);
            const std::vector<uint32_t>& channels = m_document.GetSelectedChannels();
            for (int32_t attribute : transformation->GetTrackIds()) {
                const std::optional<uint32_t> id = ShowGraphItemId(attribute);
                if (!id)
                    continue;
                const bool shown = std::find(channels.begin(), channels.end(), static_cast<uint32_t>(attribute))
                                   != channels.end();
                GraphAddItem(*menu, transformation->GetKeyTrack(attribute)->GetName(), *id, true, shown);
            }
        }
        return menu;
    }
    if (!node)
        return menu;
    menu->addSeparator();
    menu->addAction(QStringLiteral("%1 of %2").arg(AttributeName(*node, s.selectedAttribute), GraphNodeName(*node)))
        ->setEnabled(false);
    if (IsPathControlled(*node, s.selectedAttribute))
        return nullptr;
    auto* modes = new QMenu(menu.get());
    QString label = QStringLiteral("Interpolation Mode");
    const CTransformation* transformation = node->GetActiveTransformation();
    uint32_t checkedCommand = 0;
    if (s.selectedKey >= 0) {
        int32_t kind = -1;
        if (transformation && transformation->GetKeyParams(s.selectedKey, s.selectedAttribute, nullptr, &kind, nullptr)) {
            const QString at = TimeCode(s.nodeStart + s.selectedKey);
            GraphAddItem(*menu, QStringLiteral("One Keyframe selected at %1").arg(at), 0, false, true);
            const GraphInterpolationItem& item = GraphItemOfKind(CKeyTrack::ResolveInterpolation(kind));
            checkedCommand = item.command;
            label = QStringLiteral("Interpolation Mode (%1)").arg(QString::fromLatin1(item.menuText));
        }
    } else {
        menu->addAction(QStringLiteral("All Keyframes selected"))->setEnabled(false);
    }
    for (const GraphInterpolationItem& item : kGraphInterpolationItems)
        GraphAddItem(*modes, QString::fromLatin1(item.menuText), item.command, true, item.command == checkedCommand);
    modes->setTitle(label);
    menu->addMenu(modes);
    const bool keyExists = checkedCommand != 0;
    GraphAddItem(*menu, QStringLiteral("Add Keyframe"), kCmdGraphAddKey, !keyExists);
    GraphAddItem(*menu, QStringLiteral("&Delete Keyframe"), kCmdGraphDeleteKey, keyExists);
    s.contextPoint = point;
    return menu;
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = BuildContextMenu(event->pos());
    if (!menu)
        return;
    if (QAction* chosen = menu->exec(event->globalPos()); chosen && chosen->data().isValid())
        OnCommand(chosen->data().toUInt());
}

void CGraphView::SetInterpolation(uint32_t command)
{
    GraphViewState& s = *m_state;
    CNode* node = s.selectedNode;
    const GraphInterpolationItem* item = GraphItemOf(command);
    if (!node || !item || s.selectedAttribute < 0 || s.selectedAttribute >= attr::kSharedCount)
        return;
    CTransformation* transformation = node->GetActiveTransformation();
    if (!transformation)
        return;
    const int32_t attribute = s.selectedAttribute;
    int32_t kind = item->kind;
    int32_t easeTime = 0;
    if (command == kCmdGraphEase) {
        int32_t current = -1;
        int32_t currentEase = 0;
        if (s.selectedKey >= 0
            && transformation->GetKeyParams(s.selectedKey, attribute, &currentEase, &current, nullptr)
            && current >= kGraphFirstEaseKind && current <= kGraphLastEaseKind) {
            kind = current;
            easeTime = currentEase;
        }
        views::IGraphEaseOptions* dialog = Service<views::IGraphEaseOptions>();
        if (!dialog || !dialog->ChooseEase(this, static_cast<float>(s.frameRate), kind, easeTime))
            return;
        // "No Ease" stores only the ease time and keeps the key's kind.
        if (kind < kGraphFirstEaseKind)
            kind = -1;
    }
    const QString display = QString::fromLatin1(item->displayName);
    const QString nodeName = GraphNodeName(*node);
    if (s.selectedKey >= 0) {
        if (!node->SetKeyParams(s.nodeStart + s.selectedKey, attribute, easeTime, kind, true, nullptr))
            return;
        node->InvalidateStateCaches();
        update();
        Notify(hint::kAttributeChanged, nullptr);
        ShowStatus(QStringLiteral("Keyframe at %1 of %2 set to %3")
                       .arg(TimeCode(s.nodeStart + s.selectedKey), nodeName, display));
        return;
    }
    const CKeyTrack* track = transformation->GetKeyTrack(attribute);
    for (int32_t frame = transformation->GetFirstKeyFrame(attribute); frame >= 0;
         frame = transformation->GetNextKeyFrame(attribute, frame))
        transformation->SetKeyParams(frame, attribute, easeTime, kind, true);
    node->InvalidateStateCaches();
    const QString trackName = track ? track->GetName() : AttributeName(*node, attribute);
    ShowStatus(QStringLiteral("%1 of %2 calculated with %3").arg(trackName, nodeName, display));
    update();
    Notify(hint::kAttributeChanged, nullptr);
}

void CGraphView::DeleteSelectedKey()
{
    GraphViewState& s = *m_state;
    CNode* node = s.selectedNode;
    if (!node || s.selectedKey < 0 || s.selectedAttribute < 0)
        return;
    const int32_t frame = s.nodeStart + s.selectedKey;
    if (node->DeleteKey(s.selectedAttribute, frame, nullptr)) {
        node->InvalidateStateCaches();
        ShowStatus(QStringLiteral("Keyframe @ %1 for %2 of %3 deleted")
                       .arg(TimeCode(frame), AttributeName(*node, s.selectedAttribute), GraphNodeName(*node)));
        s.selectedKey = -1;
    }
    m_dirty = true;
    Notify(hint::kAttributeChanged, nullptr);
}

void CGraphView::CopySelectedKeyValue()
{
    const GraphViewState& s = *m_state;
    CNode* node = GetSelectedNode();
    const int32_t attribute = GetSelectedAttribute();
    CSceneGraph* scene = m_document.GetCurrentScene();
    double value = 0.0;
    if (!node || !scene || attribute < 0 || s.selectedKey < 0
        || !node->GetKey(attribute, s.nodeStart + s.selectedKey, &value, nullptr, nullptr))
        return;
    scene->CopyKeyValue(value);
    ShowStatus(QString::asprintf("Copied keyframe value %-7.3f of %s", value,
                                 GraphNodeName(*node).toUtf8().constData()));
}

void CGraphView::CopySelectedKeyTrack()
{
    CNode* node = GetSelectedNode();
    const int32_t attribute = GetSelectedAttribute();
    CSceneGraph* scene = m_document.GetCurrentScene();
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    const CKeyTrack* track = transformation && attribute >= 0 ? transformation->GetKeyTrack(attribute) : nullptr;
    if (!scene || !track)
        return;
    scene->CopyKeyTrack(*track);
    ShowStatus(QStringLiteral("Copied %1 timeline of %2").arg(AttributeName(*node, attribute), GraphNodeName(*node)));
}

void CGraphView::ToggleTangentLock()
{
    GraphViewState& s = *m_state;
    CTransformation* transformation = s.selectedNode ? s.selectedNode->GetActiveTransformation() : nullptr;
    if (KeyFrame* key = transformation ? transformation->FindKey(s.selectedAttribute, s.handleKey) : nullptr)
        key->tangentLock = key->tangentLock ? 0 : 1;
    update();
}

void CGraphView::ChooseBackground()
{
    const QColor colour = QColorDialog::getColor(m_state->background, this, QString());
    if (!colour.isValid())
        return;
    m_state->background = colour;
    update();
}

bool CGraphView::OnCommand(uint32_t command)
{
    if (command >= kShowGraphFirstId && command < kShowGraphEndId) {
        m_document.UpdateAllViews(nullptr, hint::Pack(hint::kChannelPicked, command - kShowGraphFirstId),
                                  m_document.GetSelectedNode());
        return true;
    }
    if (GraphItemOf(command)) {
        SetInterpolation(command);
        return true;
    }
    switch (command) {
    case kCmdGraphBackgroundColour:
        ChooseBackground();
        return true;
    case kCmdGraphShowGrid:
        m_state->showGrid = !m_state->showGrid;
        update();
        return true;
    case kCmdGraphLockTangent:
    case kCmdGraphBreakTangent:
        ToggleTangentLock();
        return true;
    case kCmdGraphAddKey:
        if (m_state->selectedAttribute < 0)
            return true;
        SelectAt(m_state->contextPoint, true);
        Notify(hint::kAttributeChanged, nullptr);
        update();
        return true;
    case kCmdGraphDeleteKey:
        DeleteSelectedKey();
        return true;
    case kCmdGraphCopyKeyValue:
        CopySelectedKeyValue();
        return true;
    case kCmdGraphCopyKeyTrack:
        CopySelectedKeyTrack();
        return true;
    default:
        return false;
    }
}

} // namespace orvia::keyframes
