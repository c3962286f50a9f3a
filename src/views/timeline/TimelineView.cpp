// The timeline view's rows: which nodes and attributes get one, where they
// go, their bars and the node-to-row map.

#include "views/timeline/TimelineView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/timeline/TimelineClipBars.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineItem.h"

#include <QHeaderView>

#include <algorithm>

namespace orvia::timeline {

namespace {

constexpr int kViewFontPixels = 14;
// Primitives whose render pass is the cameras' stay out of the timeline,
// as the global light does.
constexpr int32_t kViewCameraPass = 4;
constexpr int kViewNodeBarInset = 1;
constexpr int kViewAttributeBarTop = 3;
constexpr int kViewAttributeBarBottom = 1;
constexpr int kViewItemRole = Qt::UserRole;

bool ViewHidesChildren(const CPrimitive* primitive)
{
    return primitive && primitive->GetTypeId() == orvia::ptype::Template3D && !primitive->ShowsChildrenInTimeline();
}

// Cameras and global lights are no rows of their own under a parent.
bool ViewKeepsOutOfTimeline(const CPrimitive* primitive)
{
    return primitive && (primitive->GetRenderPassMask() == kViewCameraPass ||
                         primitive->GetTypeId() == orvia::ptype::GlobalLight);
}

} // namespace

CTimelineView::CTimelineView(CTimelineDoc& document, CTimelineFrame& frame, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_frame(frame),
      m_receiver([this](uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> p) {
          return OnMessage(message, wParam, lParam, std::move(p));
      })
{
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(kViewFontPixels);
    m_font.setWeight(QFont::Bold);
    setFont(m_font);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnSelectionChanged(current, previous); });
    connect(this, &QTreeWidget::itemExpanded, this, [this] { LayoutAllRows(); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this] { LayoutAllRows(); });
    m_document.AddView(this);
}

CTimelineView::~CTimelineView()
{
    m_receiver.Detach();
    m_document.RemoveView(this);
    ClearRows();
}

IDocumentFrame* CTimelineView::GetParentFrame() const
{
    return &m_frame;
}

void CTimelineView::OnInitialUpdate()
{
    if (CSceneGraph* scene = CurrentScene()) {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            if (!node->GetParent())
                AddNodeRow(node);
        }
    }
    LayoutAllRows();
    RefreshSelection();
}

CSceneGraph* CTimelineView::CurrentScene() const
{
    return m_document.GetCurrentScene();
}

QString CTimelineView::ActiveTransformName() const
{
    CSceneGraph* scene = CurrentScene();
    const QString name = scene ? scene->GetActiveTransformName() : QString();
    return name.isEmpty() ? QStringLiteral("Default") : name;
}

CTimelineItem* CTimelineView::BarOf(const QTreeWidgetItem* row) const
{
    return row ? static_cast<CTimelineItem*>(row->data(0, kViewItemRole).value<void*>()) : nullptr;
}

std::vector<CNode*> CTimelineView::RowNodes() const
{
    std::vector<CNode*> nodes;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (CTimelineItem* bar = BarOf(topLevelItem(i)))
            nodes.push_back(bar->GetNode());
    }
    return nodes;
}

bool CTimelineView::ShowsRowFor(const CNode* node) const
{
    CSceneGraph* scene = CurrentScene();
    return node && scene && node->GetScene() == scene && !scene->UsesFieldRendering();
}

QTreeWidgetItem* CTimelineView::AddNodeRow(CNode* node)
{
    if (!ShowsRowFor(node))
        return nullptr;
    if (CNode* parent = node->GetParent(); parent && ViewHidesChildren(parent->GetPrimitive())) {
        RemoveNodeRows(node);
        return nullptr;
    }
    CPrimitive* primitive = node->GetPrimitive();
    if (primitive && !primitive->ShowsChildrenInTimeline()) {
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
            RemoveNodeRows(child);
    }
    if (!ViewHidesChildren(primitive)) {
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
            AddNodeRow(child);
    }
    const QString active = ActiveTransformName();
    if (!node->HasTransformation(active))
        return nullptr;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        if (ViewKeepsOutOfTimeline(child->GetPrimitive()))
            RemoveNodeRows(child);
    }
    if (QTreeWidgetItem* existing = m_rows.value(node)) {
        if (!existing->parent())
            return existing;
        m_rows.remove(node);
        DeleteRow(existing);
    }
    QTreeWidgetItem* row = InsertRootRow(node);
    CTimelineItem* bar = MakeBar(node, CTimelineItem::kNoAttribute, row);
    bar->SetText(node->GetNodeName());
    bar->setToolTip(node->GetNodeName());
    m_rows.insert(node, row);
    if (CTransformation* transformation = node->GetActiveTransformation()) {
        for (int32_t attribute : transformation->GetTrackIds())
            AddAttributeRow(node, attribute, row);
    }
    bar->SetSelected(m_document.IsTimelineNode(node, node->GetScene()));
    PositionBar(*bar, row);
    return row;
}

// Right after the row of the next parentless node in the active
// transition's node order, or first when that node has no row: the list
// shows the nodes from last to first.
QTreeWidgetItem* CTimelineView::InsertRootRow(CNode* node)
{
    CSceneGraph* scene = node->GetScene();
    const QString active = ActiveTransformName();
    CNode* next = scene->GetNextNodeInTransform(node, &active);
    while (next && next->GetParent())
        next = scene->GetNextNodeInTransform(next, &active);
    QTreeWidgetItem* after = next ? m_rows.value(next) : nullptr;
    const bool wasEmpty = topLevelItemCount() == 0;
    auto* row = new QTreeWidgetItem();
    row->setSizeHint(0, QSize(1, kRowHeight));
    if (after && !after->parent())
        insertTopLevelItem(indexOfTopLevelItem(after) + 1, row);
    else
        insertTopLevelItem(0, row);
    if (wasEmpty)
        m_frame.RecalcLayout();
    return row;
}

CTimelineItem* CTimelineView::MakeBar(CNode* node, int32_t attribute, QTreeWidgetItem* row)
{
    auto* bar = new CTimelineItem(node, attribute, *this);
    row->setData(0, kViewItemRole, QVariant::fromValue<void*>(bar));
    m_bars.push_back(bar);
    return bar;
}

QTreeWidgetItem* CTimelineView::AddAttributeRow(CNode* node, int32_t attribute, QTreeWidgetItem* nodeRow)
{
    CTransformation* transformation = node->GetActiveTransformation();
    const CKeyTrack* track = transformation ? transformation->GetKeyTrack(attribute) : nullptr;
    QString name;
    if (!track || track->IsConstant() || !node->GetAttributeName(attribute, &name))
        return nullptr;
    int index = 0;
    for (; index < nodeRow->childCount(); ++index) {
        const CTimelineItem* bar = BarOf(nodeRow->child(index));
        if (bar && bar->GetAttribute() > attribute)
            break;
    }
    auto* row = new QTreeWidgetItem();
    row->setSizeHint(0, QSize(1, kRowHeight));
    nodeRow->insertChild(index, row);
    CTimelineItem* bar = MakeBar(node, attribute, row);
    bar->SetText(name);
    bar->setToolTip(name);
    bar->hide();
    return row;
}

QTreeWidgetItem* CTimelineView::FindRow(CNode* node, int32_t attribute, bool create)
{
    QTreeWidgetItem* row = m_rows.value(node);
    if (!row)
        return nullptr;
    if (attribute < 0)
        return row;
    for (int i = 0; i < row->childCount(); ++i) {
        CTimelineItem* bar = BarOf(row->child(i));
        if (bar && bar->GetAttribute() == attribute) {
            if (bar->isVisible())
                bar->update();
            return row->child(i);
        }
    }
    QString name;
    if (!create || !node->HasTransformation(ActiveTransformName()) || !node->GetAttributeName(attribute, &name))
        return nullptr;
    const bool hadChildren = row->childCount() > 0;
    QTreeWidgetItem* added = AddAttributeRow(node, attribute, row);
    if (!hadChildren)
        viewport()->update();
    LayoutAllRows();
    return added;
}

void CTimelineView::SelectRow(CNode* node, int32_t attribute)
{
    if (QTreeWidgetItem* row = FindRow(node, attribute, true)) {
        const bool notify = m_notifySelection;
        m_notifySelection = false;
        setCurrentItem(row);
        m_notifySelection = notify;
    }
}

void CTimelineView::RemoveNodeRows(CNode* node)
{
    if (!node)
        return;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
        RemoveNodeRows(child);
    QTreeWidgetItem* row = m_rows.take(node);
    if (!row)
        return;
    DeleteRow(row);
    LayoutAllRows();
}

void CTimelineView::RebuildNodeRow(QTreeWidgetItem* row, CNode* node)
{
    if (!node)
        return;
    node->AddRef("CTimelineView::RebuildNodeRow");
    QTreeWidgetItem* nodeRow = row && row->parent() ? row->parent() : row;
    if (nodeRow) {
        if (CTimelineItem* bar = BarOf(nodeRow); bar && bar->GetNode())
            m_rows.remove(bar->GetNode());
        DeleteRow(nodeRow);
    }
    m_rows.remove(node);
    AddNodeRow(node);
    node->Release("CTimelineView::RebuildNodeRow");
    LayoutAllRows();
}

// The row's bar and those of its children go with it.
void CTimelineView::DeleteRow(QTreeWidgetItem* row)
{
    while (row->childCount() > 0)
        DeleteRow(row->child(0));
    ForgetBar(BarOf(row));
    delete row;
}

void CTimelineView::ForgetBar(CTimelineItem* bar)
{
    if (!bar)
        return;
    std::erase(m_bars, bar);
    if (m_currentBar == bar)
        m_currentBar = nullptr;
    delete bar;
}

bool CTimelineView::IsBarAlive(const CTimelineItem* bar) const
{
    return std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end();
}

void CTimelineView::ClearRows()
{
    m_rows.clear();
    while (topLevelItemCount() > 0)
        DeleteRow(topLevelItem(0));
    for (CTimelineItem* bar : m_bars)
        delete bar;
    m_bars.clear();
    m_currentBar = nullptr;
}

void CTimelineView::FullRebuild(CSceneGraph* scene)
{
    if (!scene)
        scene = CurrentScene();
    if (!scene)
        return;
    const QString active = ActiveTransformName();
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, &active); node;
         node = scene->GetNextNodeInTransform(node, &active)) {
        CNode* root = node->GetRoot();
        if (m_rows.contains(root)) {
            if (root->GetPrimitive() && !root->GetPrimitive()->ShowsChildrenInTimeline()) {
                for (CNode* child = root->GetNextChild(nullptr); child; child = root->GetNextChild(child))
                    RemoveNodeRows(child);
            }
        } else {
            AddNodeRow(root);
        }
    }
    LayoutAllRows();
    ZoomToAnimationLengthIfOn();
}

int CTimelineView::BarFrameX(const CTimelineItem& bar) const
{
    return bar.x() + viewport()->mapTo(&m_frame, QPoint(0, 0)).x();
}

void CTimelineView::PositionBar(CTimelineItem& bar, QTreeWidgetItem* row)
{
    CNode* node = bar.GetNode();
    if (!node || !row)
        return;
    const QRect rect = visualItemRect(row);
    if (!rect.isValid() || rect.bottom() < 0 || rect.top() > viewport()->height()) {
        bar.hide();
        return;
    }
    int x1 = m_frame.FrameToX(node->GetStartFrame());
    int x2 = m_frame.FrameToX(node->GetEndFrame());
    x2 = ClipBarEnd(*node, m_frame, x2);
    if (x1 < 0 && x2 > 0) {
        int32_t min = 0;
        x1 = m_frame.GetRange(&min, nullptr) ? m_frame.FrameToX(min) : rect.left();
        x1 = std::max(x1, 0);
    }
    if (x1 < 0) {
        bar.hide();
        return;
    }
    const int origin = viewport()->mapTo(&m_frame, QPoint(0, 0)).x();
    const bool nodeBar = bar.IsNodeBar();
    const int top = rect.top() + (nodeBar ? kViewNodeBarInset : kViewAttributeBarTop);
    const int height = rect.height() - (nodeBar ? 2 * kViewNodeBarInset : kViewAttributeBarTop + kViewAttributeBarBottom);
    bar.setGeometry(x1 - origin, top, std::max(1, x2 - x1), height);
    bar.show();
    bar.update();
}

void CTimelineView::LayoutAllRows()
{
    if (m_suspended)
        return;
    executeDelayedItemsLayout();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        if (CTimelineItem* bar = BarOf(row))
            PositionBar(*bar, row);
        for (int c = 0; c < row->childCount(); ++c) {
            if (CTimelineItem* bar = BarOf(row->child(c)))
                PositionBar(*bar, row->child(c));
        }
    }
}

void CTimelineView::RefreshSelection()
{
    CSceneGraph* scene = CurrentScene();
    const std::vector<uint32_t>& channels = m_document.GetSelectedChannels();
    for (CTimelineItem* bar : m_bars) {
        CNode* node = bar->GetNode();
        bool selected = node && scene && node->GetScene() == scene && m_document.IsTimelineNode(node, scene);
        if (selected && !bar->IsNodeBar())
            selected = std::find(channels.begin(), channels.end(), static_cast<uint32_t>(bar->GetAttribute())) !=
                       channels.end();
        bar->SetSelected(selected);
        bar->update();
    }
}

void CTimelineView::ShowStatusText(const QString& text) const
{
    if (IMessageFrame* frame = Service<IMessageFrame>())
        frame->ShowStatusText(text);
}

void CTimelineView::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    if (!m_suspended)
        LayoutAllRows();
}

void CTimelineView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    LayoutAllRows();
}

} // namespace orvia::timeline
