#include "ui/properties/AddRemoveNodesDlg.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr int kAddRemoveNodesNodeRole = Qt::UserRole;

QPushButton* AddRemoveNodesButton(QWidget* parent, const char* label, const char* name)
{
    auto* button = new QPushButton(QString::fromLatin1(label), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QTreeWidget* AddRemoveNodesList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setStretchLastSection(true);
    return list;
}

CNode* AddRemoveNodesNodeOf(const QTreeWidgetItem& item)
{
    return static_cast<CNode*>(item.data(0, kAddRemoveNodesNodeRole).value<void*>());
}

bool AddRemoveNodesIsTimelineNode(const CSceneGraph& scene, const CNode* node)
{
    for (CNode* timeline = scene.GetNextTimelineNode(nullptr); timeline; timeline = scene.GetNextTimelineNode(timeline))
        if (timeline == node)
            return true;
    return false;
}

void AddRemoveNodesAddAll(CNodeMap& map, const CNodeList& nodes)
{
    for (CNode* node : nodes.Nodes())
        if (node)
            map.Insert(node->GetId(), node);
}

} // namespace

void AddNodeListItem(QTreeWidget& list, CNode* node, bool selected)
{
    if (!node)
        return;
    auto* item = new QTreeWidgetItem(QStringList{node->GetNodeName()});
    item->setData(0, kAddRemoveNodesNodeRole, QVariant::fromValue(static_cast<void*>(node)));
    list.insertTopLevelItem(0, item);
    item->setSelected(selected);
}

CAddRemoveNodesDlg::CAddRemoveNodesDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Add Remove Nodes"));
    m_listAvailable = AddRemoveNodesList(this, "Available");
    m_listActive = AddRemoveNodesList(this, "Active");
    QPushButton* right = AddRemoveNodesButton(this, ">", "Move Right");
    QPushButton* left = AddRemoveNodesButton(this, "<", "Move Left");
    QPushButton* allRight = AddRemoveNodesButton(this, ">>", "Move All Right");
    QPushButton* allLeft = AddRemoveNodesButton(this, "<<", "Move All Left");
    // The move-all buttons stay hidden and disabled.
    for (QPushButton* hidden : {allRight, allLeft}) {
        hidden->setEnabled(false);
        hidden->hide();
    }
    m_info = AddRemoveNodesButton(this, "", "Information");
    m_info->setFlat(true);
    m_info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* button : {right, left, allRight, allLeft})
        arrows->addWidget(button);
    arrows->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_info, 0, 2, Qt::AlignRight);
    grid->addWidget(m_listAvailable, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(m_listActive, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 2, 0, 1, 3);

    connect(right, &QPushButton::clicked, this, [this] { MoveSelected(true); });
    connect(left, &QPushButton::clicked, this, [this] { MoveSelected(false); });
    connect(allRight, &QPushButton::clicked, this, [this] { MoveAll(true); });
    connect(allLeft, &QPushButton::clicked, this, [this] { MoveAll(false); });
    connect(m_info, &QPushButton::clicked, this, [this] { ShowInfo(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CAddRemoveNodesDlg::~CAddRemoveNodesDlg() = default;

void CAddRemoveNodesDlg::SetHeaders(const QString& available, const QString& active)
{
    m_availableHeader = available;
    m_activeHeader = active;
}

void CAddRemoveNodesDlg::SetOwner(CSceneGraph* scene, int kind)
{
    m_scene = scene;
    m_kind = kind;
    if (kind != kCallerFills && scene) {
        CNodeList others;
        CNodeList matching;
        scene->CollectNodes(others, kind, false, nullptr);
        scene->CollectNodes(matching, kind, true, nullptr);
        AddRemoveNodesAddAll(m_available, others);
        AddRemoveNodesAddAll(m_active, matching);
        // Some kinds answer the same nodes either way: a node stays on one side.
        for (CNode* node = m_active.First(); node; node = m_active.Next(node))
            m_available.EraseNode(node);
    }
    FillLists();
}

void CAddRemoveNodesDlg::Prepare()
{
    setWindowTitle(m_title);
    m_listAvailable->setHeaderLabels({m_availableHeader});
    m_listActive->setHeaderLabels({m_activeHeader});
    FillLists();
}

void CAddRemoveNodesDlg::showEvent(QShowEvent* event)
{
    Prepare();
    QDialog::showEvent(event);
}

void CAddRemoveNodesDlg::FillList(QTreeWidget& list, const CNodeMap& map)
{
    list.clear();
    // Ascending ids, each inserted at the top: the list shows them descending.
    for (CNode* node = map.First(); node; node = map.Next(node))
        AddNodeListItem(list, node, m_scene && AddRemoveNodesIsTimelineNode(*m_scene, node));
}

void CAddRemoveNodesDlg::FillLists()
{
    FillList(*m_listAvailable, m_available);
    FillList(*m_listActive, m_active);
}

void CAddRemoveNodesDlg::MoveSelected(bool toActive)
{
    QTreeWidget& from = toActive ? *m_listAvailable : *m_listActive;
    CNodeMap& source = toActive ? m_available : m_active;
    CNodeMap& target = toActive ? m_active : m_available;
    for (QTreeWidgetItem* item : from.selectedItems()) {
        CNode* node = AddRemoveNodesNodeOf(*item);
        if (!node)
            continue;
        source.EraseNode(node);
        target.Insert(node->GetId(), node);
    }
    FillLists();
}

void CAddRemoveNodesDlg::MoveAll(bool toActive)
{
    QTreeWidget& from = toActive ? *m_listAvailable : *m_listActive;
    CNodeMap& source = toActive ? m_available : m_active;
    CNodeMap& target = toActive ? m_active : m_available;
    for (int i = 0; i < from.topLevelItemCount(); ++i) {
        CNode* node = AddRemoveNodesNodeOf(*from.topLevelItem(i));
        if (!node)
            continue;
        source.EraseNode(node);
        target.Insert(node->GetId(), node);
    }
    FillLists();
}

void CAddRemoveNodesDlg::ShowInfo()
{
    const QString text = QStringLiteral("<b>%1</b><br>%2").arg(m_title.toHtmlEscaped(), QString::fromLatin1(kInfoText));
    QToolTip::showText(m_info->mapToGlobal(m_info->rect().center()), text, m_info);
}

} // namespace orvia::ui
