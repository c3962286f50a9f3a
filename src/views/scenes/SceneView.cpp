#include "views/scenes/SceneView.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/scenes/SceneItemImages.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <algorithm>

namespace orvia::scenes {

namespace {

constexpr int kSceneNodeRole = Qt::UserRole;
constexpr int kSceneImageRole = Qt::UserRole + 1;
constexpr int32_t kSceneHighestLock = 3;
constexpr int kScenePlayoutImageBit = 4;
// Hint 11's argument that names the visibility attribute.
constexpr uint32_t kSceneVisibilityAttribute = 12;
// Hint 1 and 2's argument after which the node's box is refreshed.
constexpr uint32_t kSceneSelectWithCheck = 2;
constexpr uint32_t kSceneNodeList = 1;
constexpr uint32_t kSceneResumeRebuild = 1;

// An item of the tree: siblings sort by their nodes' ids.
class CSceneItem : public QTreeWidgetItem
{
public:
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const CNode* mine = CSceneView::NodeOf(this);
        const CNode* theirs = CSceneView::NodeOf(&other);
        return (mine ? mine->GetId() : 0) < (theirs ? theirs->GetId() : 0);
    }
};

QColor SceneColourOf(int32_t colorref)
{
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// Label edits keep at most 128 characters; a selected item is drawn in
// white on its node's colour (or the highlight colour for none).
class CSceneItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(CSceneView::kLabelLimit);
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const auto* node = reinterpret_cast<const CNode*>(index.data(kSceneNodeRole).value<quintptr>());
        const int32_t colour = node ? node->GetTextColour() : 0;
        if (colour != 0)
            option->palette.setColor(QPalette::Highlight, SceneColourOf(colour));
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }
};

} // namespace

CSceneView::CSceneView(CTimelineDoc& document, IDocumentFrame* frame, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_frame(frame)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setIconSize(QSize(CSceneItemImages::kImageWidth, CSceneItemImages::kImageHeight));
    setItemDelegate(new CSceneItemDelegate(this));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    setPalette(colours);
    m_autoScroll.setInterval(kAutoScrollMs);
    connect(&m_autoScroll, &QTimer::timeout, this, [this] { OnAutoScroll(); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { OnItemChanged(item, column); });
    // A group the operator collapses becomes the one selected.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (m_settingUp > 0 || m_clearing || !m_userInput)
            return;
        m_userInput = false;
        if (CNode* node = NodeOf(item))
            SelectNode(node, false, false);
        viewport()->update();
    });
    setWindowTitle(QStringLiteral("Scene Graph"));
    m_document.AddView(this);
}

CSceneView::~CSceneView()
{
    m_autoScroll.stop();
    m_document.RemoveView(this);
    ClearItems();
}

void CSceneView::OnInitialUpdate()
{
    if (CSceneGraph* scene = CurrentScene()) {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            if (!node->GetParent())
                AddNode(node, scene);
        }
    }
    RefreshSelectionStates();
}

CSceneGraph* CSceneView::CurrentScene() const
{
    return m_document.GetCurrentScene();
}

CNode* CSceneView::NodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<CNode*>(item->data(0, kSceneNodeRole).value<quintptr>()) : nullptr;
}

int CSceneView::ImageIndexOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kSceneImageRole).toInt() : CSceneItemImages::kNoImage;
}

bool CSceneView::IsFixed(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive &&
           (primitive->GetRenderPassMask() == ptype::kMaskCamera || primitive->GetTypeId() == ptype::GlobalLight);
}

bool CSceneView::IsRenamable(const CNode& node)
{
    return node.GetPrimitive() && !IsFixed(node);
}

bool CSceneView::HidesChildren(const CNode* node)
{
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == ptype::Template3D && !primitive->ShowsChildrenInTimeline();
}

int CSceneView::ImageValueOf(const CNode& node)
{
    const int lock = std::clamp(node.GetEditLevel(), 0, kSceneHighestLock);
    return lock + (node.GetSecondStoredFlag() ? kScenePlayoutImageBit : 0);
}

// In play-out mode only nodes with the playout flag; without a scene
// given, only nodes of the current scene.
bool CSceneView::Listed(const CNode& node, CSceneGraph* scene) const
{
    if (m_document.Frame().IsPlayoutMode() && !node.GetSecondStoredFlag())
        return false;
    return scene || node.GetScene() == CurrentScene();
}

// ---- items ----

QTreeWidgetItem* CSceneView::MakeItem(CNode* node, const char* where)
{
    auto* item = new CSceneItem;
    ++m_settingUp;
    item->setData(0, kSceneNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    item->setText(0, node->GetNodeName().left(kNameShown));
    QFont bold = font();
    bold.setBold(true);
    item->setFont(0, bold);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->GetPrimitive() && !IsFixed(*node))
        flags |= Qt::ItemIsUserCheckable;
    if (IsRenamable(*node))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    ApplyCheck(item, *node);
    ApplyImage(item, *node);
    ApplyColours(item, *node, false);
    --m_settingUp;
    m_items.insert(node, item);
    node->AddRef(where);
    return item;
}

// Among its siblings by node id, the highest first.
void CSceneView::PlaceItem(QTreeWidgetItem* item, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* under = parent ? parent : invisibleRootItem();
    const int32_t id = NodeOf(item)->GetId();
    int at = 0;
    while (at < under->childCount()) {
        const CNode* sibling = NodeOf(under->child(at));
        if (sibling && sibling->GetId() < id)
            break;
        ++at;
    }
    ++m_settingUp;
    under->insertChild(at, item);
    --m_settingUp;
}

// The item's subtree leaves the map, each node given back.
void CSceneView::ForgetSubtree(QTreeWidgetItem* item)
{
    for (int child = 0; child < item->childCount(); ++child)
        ForgetSubtree(item->child(child));
    CNode* node = NodeOf(item);
    if (!node)
        return;
    if (m_items.value(node) == item)
        m_items.remove(node);
    item->setData(0, kSceneNodeRole, QVariant());
    node->Release("CSceneView::OnDeleteItem");
}

void CSceneView::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (item == m_anchor || item == m_clicked) {
        m_anchor = nullptr;
        m_clicked = nullptr;
    }
    if (m_dragItem || m_dropItem)
        EndDrag();
    m_pressItem = nullptr;
    ++m_settingUp;
    ForgetSubtree(item);
    delete item;
    --m_settingUp;
}

void CSceneView::ClearItems()
{
    m_clearing = true;
    ++m_settingUp;
    setCurrentItem(nullptr);
    while (topLevelItemCount() > 0)
        DeleteItem(topLevelItem(0));
    --m_settingUp;
    m_clearing = false;
}

void CSceneView::AddNode(CNode* node, CSceneGraph* scene)
{
    if (!node || !Listed(*node, scene))
        return;
    CSceneGraph* own = scene ? scene : node->GetScene();
    CNode* parent = node->GetParent();
    QTreeWidgetItem* item = FindItem(node);
    if (HidesChildren(parent)) {
        DeleteItem(item);
        return;
    }
    QTreeWidgetItem* parentItem = parent ? FindItem(parent) : nullptr;
    if (item && item->parent() != parentItem) {
        DeleteItem(item);
        item = nullptr;
    }
    if (!item) {
        item = MakeItem(node, "CSceneView::AddNode");
        PlaceItem(item, parentItem);
    } else {
        // Ids may have changed (a priority move): the siblings sort again.
        ++m_settingUp;
        (parentItem ? parentItem : invisibleRootItem())->sortChildren(0, Qt::DescendingOrder);
        --m_settingUp;
    }
    if (node->GetChildCount() > 0)
        AddChildren(node, scene);
    if (node == m_document.GetSelectedNode(own))
        SetCaret(item);
}

void CSceneView::AddChildren(CNode* node, CSceneGraph* scene)
{
    if (!node || HidesChildren(node))
        return;
    QTreeWidgetItem* parentItem = FindItem(node);
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        if (!Listed(*child, scene ? scene : node->GetScene()))
            continue;
        QTreeWidgetItem* item = FindItem(child);
        if (item && item->parent() != parentItem) {
            DeleteItem(item);
            item = nullptr;
        }
        if (!item)
            PlaceItem(MakeItem(child, "CSceneView::AddChildren"), parentItem);
        AddNode(child, scene);
    }
}

void CSceneView::RebuildTree()
{
    ClearItems();
    OnInitialUpdate();
}

// ---- refreshes ----

void CSceneView::SetCaret(QTreeWidgetItem* item)
{
    ++m_settingUp;
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if (item)
        item->setSelected(true);
    --m_settingUp;
}

void CSceneView::ApplyCheck(QTreeWidgetItem* item, CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    ++m_settingUp;
    if (!primitive) {
        item->setData(0, Qt::CheckStateRole, QVariant());
    } else {
        if (IsFixed(node) && !primitive->IsVisible())
            primitive->SetVisible(true, 0);
        item->setCheckState(0, IsFixed(node) || primitive->IsVisible() ? Qt::Checked : Qt::Unchecked);
    }
    --m_settingUp;
}

void CSceneView::ApplyImage(QTreeWidgetItem* item, const CNode& node)
{
    const int index = CSceneItemImages::IndexOf(ImageValueOf(node));
    if (item->data(0, kSceneImageRole).isValid() && ImageIndexOf(item) == index)
        return;
    ++m_settingUp;
    item->setData(0, kSceneImageRole, index);
    item->setIcon(0, CSceneItemImages::Icon(index));
    --m_settingUp;
}

void CSceneView::ApplyColours(QTreeWidgetItem* item, const CNode& node, bool selected)
{
    if (m_clearing)
        return;
    ++m_settingUp;
    item->setForeground(0, selected ? QBrush(Qt::white) : QBrush(SceneColourOf(node.GetTextColour())));
    --m_settingUp;
}

void CSceneView::RefreshSelectionStates()
{
    if (m_clearing)
        return;
    CNode* selected = m_document.GetSelectedNode();
    ++m_settingUp;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        CNode* node = const_cast<CNode*>(it.key());
        const bool inSet = m_document.IsTimelineNode(node);
        if (inSet && node == selected)
            setCurrentItem(it.value(), 0, QItemSelectionModel::NoUpdate);
        it.value()->setSelected(inSet);
        ApplyColours(it.value(), *node, inSet);
    }
    --m_settingUp;
}

void CSceneView::RefreshItemCheck(CNode* node)
{
    QTreeWidgetItem* item = FindItem(node);
    if (item && node->GetPrimitive())
        ApplyCheck(item, *node);
}

void CSceneView::RefreshNodeItem(CNode* node)
{
    QTreeWidgetItem* item = FindItem(node);
    if (!item)
        return;
    ++m_settingUp;
    item->setText(0, node->GetNodeName().left(kNameShown));
    --m_settingUp;
    ApplyImage(item, *node);
    ApplyCheck(item, *node);
}

void CSceneView::RefreshAllChecks()
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.key()->GetPrimitive())
            ApplyCheck(it.value(), *const_cast<CNode*>(it.key()));
    }
}

void CSceneView::SubtreeChecks(CNode* node)
{
    if (!node)
        return;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        SubtreeChecks(child);
        RefreshItemCheck(child);
    }
}

void CSceneView::RefreshItemImages(bool wholeScene)
{
    CSceneGraph* scene = CurrentScene();
    if (!scene)
        return;
    const auto refresh = [this](CNode* node) {
        if (QTreeWidgetItem* item = FindItem(node))
            ApplyImage(item, *node);
    };
    if (wholeScene) {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node))
            refresh(node);
        return;
    }
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node))
        refresh(node);
}

// ---- hints ----

void CSceneView::OnUpdate(IDocumentView* sender, uint32_t hintWord, void* object)
{
    (void)sender;
    const uint32_t code = hint::Code(hintWord);
    const uint32_t argument = hint::Argument(hintWord);
    auto* node = static_cast<CNode*>(object);
    switch (code) {
    case hint::kSelectNode:
    case hint::kChannelPicked:
        HintSelect(code, argument, object);
        break;
    case hint::kKeysChanged:
        HintTiming(object);
        break;
    case hint::kStructureChanged:
        AddNode(node, nullptr);
        break;
    case hint::kNodesLeft:
        HintNodesRemoved(argument, object);
        break;
    case hint::kAttributeChanged:
        if (node && argument == kSceneVisibilityAttribute)
            RefreshItemCheck(node);
        if (node && node->GetPrimitive())
            node->GetPrimitive()->OnTimeline(static_cast<int32_t>(hintWord));
        break;
    case hint::kContentReplaced:
        if (QTreeWidgetItem* item = FindItem(node)) {
            ++m_settingUp;
            item->setText(0, node->GetNodeName().left(kNameShown));
            --m_settingUp;
            SetCaret(item);
        }
        break;
    case hint::kUpdatesSuspended:
        HintSuspended();
        break;
    case hint::kUpdatesResumed:
        if (argument == kSceneResumeRebuild)
            HintResumed(argument, object);
        break;
    case hint::kTransformChanged:
        if (node) {
            RefreshItemCheck(node);
            PropagateVisibility(node);
        }
        break;
    case hint::kTransformActivated:
        RefreshSelectionStates();
        RefreshAllChecks();
        break;
    case hint::kSceneChanged:
    case hint::kOutputSwitching:
        break;
    default:
        viewport()->update();
        break;
    }
}

void CSceneView::HintSelect(uint32_t code, uint32_t argument, void* object)
{
    if (!object)
        return;
    CNode* node = code == hint::kSelectNode && argument == 0 ? static_cast<CNode*>(object)
                                                              : m_document.GetSelectedNode();
    QTreeWidgetItem* item = FindItem(node);
    if (item && item != currentItem())
        SetCaret(item);
    RefreshSelectionStates();
    if (argument == kSceneSelectWithCheck)
        RefreshItemCheck(static_cast<CNode*>(object));
}

// Timing changed: the primitives hear it; a node of the selection passes
// its frames on to its linked node.
void CSceneView::HintTiming(void* object)
{
    const int32_t timing = static_cast<int32_t>(hint::kKeysChanged);
    CSceneGraph* scene = CurrentScene();
    if (!object) {
        for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
            if (CPrimitive* primitive = node->GetPrimitive())
                primitive->OnTimeline(timing);
        }
        return;
    }
    if (!scene) {
        MatchLinkedNode(static_cast<CNode*>(object));
        return;
    }
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node)) {
        if (CPrimitive* primitive = node->GetPrimitive())
            primitive->OnTimeline(timing);
        MatchLinkedNode(node);
    }
}

void CSceneView::MatchLinkedNode(CNode* node)
{
    CNode* linked = node ? node->GetLinkedNode() : nullptr;
    if (!linked || linked == node)
        return;
    bool changed = false;
    if (linked->GetStartFrame() != node->GetStartFrame()) {
        linked->SetStartFrame(node->GetStartFrame(), true);
        changed = true;
    }
    if (linked->GetEndFrame() != node->GetEndFrame()) {
        linked->SetEndFrame(node->GetEndFrame(), true, true);
        changed = true;
    }
    if (!changed)
        return;
    if (CPrimitive* primitive = linked->GetPrimitive())
        primitive->OnTimeline(static_cast<int32_t>(hint::kKeysChanged));
    m_document.UpdateAllViews(this, hint::kKeysChanged, linked);
}

// Each node's item goes. A node without an item is passed over and the
// list goes on (a glyph of a template that hides its children has none,
// and the nodes after it still leave).
void CSceneView::HintNodesRemoved(uint32_t argument, void* object)
{
    if (!object)
        return;
    if (argument == 0) {
        DeleteItem(FindItem(static_cast<CNode*>(object)));
    } else if (argument == kSceneNodeList) {
        for (CNode* node : static_cast<CNodeList*>(object)->Nodes())
            DeleteItem(FindItem(node));
    }
    RefreshSelectionStates();
}

void CSceneView::HintSuspended()
{
    ClearItems();
}

void CSceneView::HintResumed(uint32_t argument, void* object)
{
    (void)argument;
    CSceneGraph* scene = CurrentScene();
    if (!scene || (object && object != scene))
        return;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        CNode* parent = node->GetParent();
        if (!parent) {
            AddNode(node, nullptr);
            continue;
        }
        QTreeWidgetItem* item = FindItem(node);
        if (item && item->parent() != FindItem(parent) && HidesChildren(parent))
            DeleteItem(item);
    }
    if (CNode* selected = m_document.GetSelectedNode()) {
        m_document.SetSelectedNode(selected);
        SetCaret(FindItem(selected));
    }
    RefreshSelectionStates();
}

} // namespace orvia::scenes
