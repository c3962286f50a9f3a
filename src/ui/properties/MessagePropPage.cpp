#include "ui/properties/MessagePropPage.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/ScenePlayEntry.h"
#include "ui/eventdialogs/TransitionHotKeyPage.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/ports/SceneTransitionTools.h"
#include "ui/StylePropSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMessagePageMinPriority = 1;
constexpr int kMessagePageMaxPriority = 5;
constexpr int kMessagePageTickInterval = 2;
// The slider position is this less the scene priority.
constexpr int kMessagePagePriorityBase = 6;
// A primitive of this render-pass category (plug-in objects) cannot hold or
// loop smoothly.
constexpr int32_t kMessagePagePluginPass = 32;
// Quoted node names longer than this are cut ("'" + 25 characters + "...'").
constexpr int kMessagePageLongTitle = 29;
constexpr int kMessagePageTitleKeep = 26;
// The document's last-change-source word while this page is the sheet's
// active page (the colour picker reads it to choose its palette).
constexpr int32_t kMessagePageChangeSource = 4;

const char* const kMessagePageBaseSetName = "Default";

Qt::CheckState MessagePageCheckOf(uint16_t field)
{
    switch (field) {
    case CMessagePropPage::kFieldOn:
        return Qt::Checked;
    case CMessagePropPage::kFieldMixed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

// Folds one node's flag into its field: the first node sets it, a later one
// that differs makes it mixed.
void MessagePageFold(uint16_t& summary, int shift, uint16_t value)
{
    const uint16_t field = CMessagePropPage::Field(summary, shift);
    uint16_t next = value;
    if (field != CMessagePropPage::kFieldUnseen && field != value) {
        next = CMessagePropPage::kFieldMixed;
    }
    summary = static_cast<uint16_t>((summary & ~(0x3u << shift)) | (next << shift));
}

} // namespace

CMessagePropPage::CMessagePropPage(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    BuildMessageGroup();
    BuildNodeGroup();
    BuildTransitionGroup();
    layout->addStretch();
    Connect();
    if (m_document) {
        m_document->AddView(this);
    }
    UpdatePage();
}

CMessagePropPage::~CMessagePropPage()
{
    if (m_document) {
        m_document->RemoveView(this);
    }
}

void CMessagePropPage::BuildMessageGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Message Properties"), this);
    auto* form = new QFormLayout(group);
    m_name = new QLineEdit(group);
    m_name->setMaxLength(kMaxTextLength);
    m_name->installEventFilter(this);
    form->addRow(QStringLiteral("&Name:"), m_name);
    m_description = new QLineEdit(group);
    m_description->setMaxLength(kMaxTextLength);
    m_description->installEventFilter(this);
    form->addRow(QStringLiteral("&Description:"), m_description);
    m_persistent = new QCheckBox(QStringLiteral("&Persistent"), group);
    m_swapUpdate = new QCheckBox(QStringLiteral("&Swap Update Priority"), group);
    m_quaternions = new QCheckBox(QStringLiteral("Use Quaternions"), group);
    form->addRow(m_persistent);
    form->addRow(m_swapUpdate);
    form->addRow(m_quaternions);
    auto* priority = new QHBoxLayout;
    m_priority = new QSlider(Qt::Horizontal, group);
    m_priority->setRange(kMessagePageMinPriority, kMessagePageMaxPriority);
    m_priority->setTickInterval(kMessagePageTickInterval);
    m_priority->setTickPosition(QSlider::TicksBelow);
    m_priorityNumber = new QLabel(group);
    priority->addWidget(m_priority);
    priority->addWidget(m_priorityNumber);
    form->addRow(QStringLiteral("Scene Priority"), priority);
    auto* tools = new QHBoxLayout;
    m_conditional = new QPushButton(QStringLiteral("Conditional Transition"), group);
    m_hotSpots = new QPushButton(QStringLiteral("Config HotSpots"), group);
    tools->addWidget(m_conditional);
    tools->addWidget(m_hotSpots);
    form->addRow(tools);
    layout()->addWidget(group);
}

void CMessagePropPage::BuildNodeGroup()
{
    m_nodeGroup = new QGroupBox(QStringLiteral("Properties N/A"), this);
    auto* grid = new QGridLayout(m_nodeGroup);
    auto makeBox = [this](const char* text, bool tristate) {
        auto* box = new QCheckBox(QString::fromLatin1(text), m_nodeGroup);
        box->setTristate(tristate);
        return box;
    };
    m_loop = makeBox("&Loop", true);
    m_holdFirst = makeBox("Hold First Frame", true);
    m_holdLast = makeBox("&Hold Last Frame", true);
    m_continuous = makeBox("Continuous &Update", true);
    m_allowSmooth = makeBox("Allow Smooth Loop", false);
    m_smoothLoop = makeBox("Smooth Loop", false);
    m_smoothLoop->setEnabled(false);
    m_inheritState = makeBox("Inherit State", true);
    m_inheritFrame = makeBox("Inherit Texture Frame", true);
    m_states = new QPushButton(QStringLiteral("States..."), m_nodeGroup);
    grid->addWidget(m_loop, 0, 0);
    grid->addWidget(m_holdFirst, 0, 1);
    grid->addWidget(m_holdLast, 1, 0);
    grid->addWidget(m_continuous, 1, 1);
    grid->addWidget(m_allowSmooth, 2, 0);
    grid->addWidget(m_smoothLoop, 2, 1);
    grid->addWidget(m_inheritState, 3, 0);
    grid->addWidget(m_inheritFrame, 3, 1);
    grid->addWidget(m_states, 3, 2);
    auto makeKinds = [this] {
        auto* combo = new QComboBox(m_nodeGroup);
        combo->addItems({QStringLiteral("Name"), QStringLiteral("Description")});
        return combo;
    };
    m_fromNodeLabel = new QLabel(QStringLiteral("From Node:"), m_nodeGroup);
    m_fromNode = new QLineEdit(m_nodeGroup);
    m_fromNode->setMaxLength(kMaxTextLength);
    m_fromNodeKind = makeKinds();
    m_fromSceneLabel = new QLabel(QStringLiteral("From Scene:"), m_nodeGroup);
    m_fromScene = new QLineEdit(m_nodeGroup);
    m_fromScene->setMaxLength(kMaxTextLength);
    m_fromSceneKind = makeKinds();
    grid->addWidget(m_fromNodeLabel, 4, 0);
    grid->addWidget(m_fromNode, 4, 1);
    grid->addWidget(m_fromNodeKind, 4, 2);
    grid->addWidget(m_fromSceneLabel, 5, 0);
    grid->addWidget(m_fromScene, 5, 1);
    grid->addWidget(m_fromSceneKind, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), m_nodeGroup), 6, 0);
    m_nodeDescription = new QLineEdit(m_nodeGroup);
    m_nodeDescription->setMaxLength(kMaxTextLength);
    grid->addWidget(m_nodeDescription, 6, 1, 1, 2);
    layout()->addWidget(m_nodeGroup);
}

void CMessagePropPage::BuildTransitionGroup()
{
    m_transitionGroup = new QGroupBox(QStringLiteral("Transition Properties"), this);
    auto* box = new QVBoxLayout(m_transitionGroup);
    auto* lists = new QHBoxLayout;
    auto makeList = [this](const char* title) {
        auto* list = new QListWidget(m_transitionGroup);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setToolTip(QString::fromLatin1(title));
        return list;
    };
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Available"), m_transitionGroup));
    m_available = makeList("Available");
    left->addWidget(m_available);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Active"), m_transitionGroup));
    m_active = makeList("Active");
    right->addWidget(m_active);
    m_addRemove = new QPushButton(QStringLiteral("&Add >>"), m_transitionGroup);
    lists->addLayout(left);
    lists->addWidget(m_addRemove);
    lists->addLayout(right);
    box->addLayout(lists);
    m_addAtCurrent = new QCheckBox(QStringLiteral("Add at Current Frame"), m_transitionGroup);
    m_visible = new QCheckBox(QStringLiteral("&Visible on Playout Panel"), m_transitionGroup);
    m_preventReactivation = new QCheckBox(QStringLiteral("Prevent Re&activation"), m_transitionGroup);
    box->addWidget(m_addAtCurrent);
    box->addWidget(m_visible);
    box->addWidget(m_preventReactivation);
    m_hotKeys = new CTransitionHotKeyPage(m_document, m_transitionGroup);
    m_hotKeys->SetOnTransitionChanged([this] { UpdatePage(); });
    box->addWidget(m_hotKeys);
    layout()->addWidget(m_transitionGroup);
}

void CMessagePropPage::Connect()
{
    connect(m_name, &QLineEdit::textEdited, this, [this] { OnNameEdited(); });
    connect(m_description, &QLineEdit::textEdited, this, [this] { OnDescriptionEdited(); });
    connect(m_persistent, &QCheckBox::clicked, this, [this] { OnPersistent(); });
    connect(m_quaternions, &QCheckBox::clicked, this, [this] { OnQuaternions(); });
    connect(m_swapUpdate, &QCheckBox::clicked, this, [this] { OnSwapUpdate(); });
    connect(m_priority, &QSlider::valueChanged, this, [this](int position) { OnPriorityMoved(position); });
    connect(m_priority, &QSlider::sliderReleased, this, [this] { OnPriorityReleased(); });
    connect(m_conditional, &QPushButton::clicked, this, [this] { OnConditional(); });
    connect(m_hotSpots, &QPushButton::clicked, this, [this] { OnHotSpots(); });
    connect(m_visible, &QCheckBox::clicked, this, [this] { OnVisible(); });
    connect(m_preventReactivation, &QCheckBox::clicked, this, [this] { OnPreventReactivation(); });
    connect(m_addRemove, &QPushButton::clicked, this, [this] { OnAddRemove(); });
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] { OnListSelection(m_available); });
    connect(m_active, &QListWidget::itemSelectionChanged, this, [this] { OnListSelection(m_active); });
    const std::pair<QCheckBox*, int> flags[] = {
        {m_loop, kLoopShift},
        {m_holdFirst, kHoldFirstShift},
        {m_holdLast, kHoldLastShift},
        {m_continuous, kContinuousShift},
        {m_inheritState, kInheritStateShift},
        {m_inheritFrame, kInheritFrameShift},
    };
    for (const auto& [box, shift] : flags) {
        const int flag = shift;
        connect(box, &QCheckBox::clicked, this, [this, flag] { OnNodeFlag(flag); });
    }
    connect(m_allowSmooth, &QCheckBox::clicked, this, [this] { OnAllowSmooth(); });
    connect(m_fromNode, &QLineEdit::textEdited, this, [this] { OnFromNode(); });
    connect(m_fromScene, &QLineEdit::textEdited, this, [this] { OnFromScene(); });
    connect(m_fromNodeKind, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnFromNodeKind(i); });
    connect(m_fromSceneKind, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnFromSceneKind(i); });
    connect(m_nodeDescription, &QLineEdit::textEdited, this, [this] { OnNodeDescription(); });
    connect(m_states, &QPushButton::clicked, this, [this] { OnStates(); });
}

bool CMessagePropPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_name) {
            OnNameDone();
        } else if (watched == m_description) {
            OnDescriptionDone();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CMessagePropPage::OnUpdate(orvia::IDocumentView* sender, uint32_t /*hint*/, void* /*object*/)
{
    // While the page itself shows values or selects nodes, what the
    // document announces meanwhile is already on the page.
    if (sender != this && m_listGuard && !m_showing && isVisible()) {
        UpdatePage();
    }
}

void CMessagePropPage::showEvent(QShowEvent* event)
{
    UpdatePage();
    QWidget::showEvent(event);
}

CSceneGraph* CMessagePropPage::Scene() const
{
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

CTransformEvent* CMessagePropPage::ActiveTransition() const
{
    CSceneGraph* scene = Scene();
    if (!scene) {
        return nullptr;
    }
    auto* manager = dynamic_cast<CTransformEventMgr*>(&scene->GetTransformEvents());
    return manager ? manager->GetEventForName(scene->GetActiveTransformName()) : nullptr;
}

void CMessagePropPage::Announce(uint32_t hint)
{
    if (m_document) {
        m_document->UpdateAllViews(this, hint, nullptr);
    }
}

std::vector<CNode*> CMessagePropPage::ActiveSelection() const
{
    std::vector<CNode*> nodes;
    for (int row = 0; row < m_active->count(); ++row) {
        const QListWidgetItem* item = m_active->item(row);
        if (item->isSelected()) {
            nodes.push_back(static_cast<CNode*>(item->data(Qt::UserRole).value<void*>()));
        }
    }
    return nodes;
}

uint16_t CMessagePropPage::SummarizeFlags(const std::vector<CNode*>& nodes)
{
    uint16_t summary = 0xFFFF;
    for (const CNode* node : nodes) {
        MessagePageFold(summary, kHoldFirstShift, node->GetHoldFirstFrame() ? kFieldOn : kFieldOff);
        MessagePageFold(summary, kHoldLastShift, node->GetHoldLastFrame() ? kFieldOn : kFieldOff);
        MessagePageFold(summary, kLoopShift, node->GetLoopFlag() ? kFieldOn : kFieldOff);
        const CPrimitive* primitive = node->GetPrimitive();
        MessagePageFold(summary, kContinuousShift,
                        !primitive ? kFieldMixed : (primitive->GetContinuous() ? kFieldOn : kFieldOff));
        MessagePageFold(summary, kInheritStateShift, node->GetInheritState() ? kFieldOn : kFieldOff);
        MessagePageFold(summary, kInheritFrameShift, node->GetInheritTextureFrame() ? kFieldOn : kFieldOff);
        MessagePageFold(summary, kSmoothLoopShift, node->GetSmoothLoop() ? kFieldOn : kFieldOff);
        MessagePageFold(summary, kAllowSmoothShift, node->GetAllowSmoothLoop() ? kFieldOn : kFieldOff);
    }
    return summary;
}

QString CMessagePropPage::NodeBoxTitle(const std::vector<CNode*>& nodes)
{
    if (nodes.empty()) {
        return QStringLiteral("Properties N/A");
    }
    if (nodes.size() > 1) {
        return QStringLiteral("Multiple Nodes Properties");
    }
    QString quoted = QStringLiteral("'%1'").arg(nodes.front()->GetNodeName());
    if (quoted.size() > kMessagePageLongTitle) {
        quoted = quoted.left(kMessagePageTitleKeep) + QStringLiteral("...'");
    }
    return QStringLiteral("%1 Properties").arg(quoted);
}

bool CMessagePropPage::IsActiveSheetPage() const
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* sheet = dynamic_cast<CStylePropSheet*>(parent)) {
            return sheet->currentWidget() == this;
        }
    }
    return false;
}

void CMessagePropPage::UpdatePage(CSceneGraph* given)
{
    if (m_document && IsActiveSheetPage()) {
        m_document->SetLastChangeSource(kMessagePageChangeSource);
    }
    CSceneGraph* scene = given ? given : Scene();
    if (!scene) {
        return;
    }
    m_showing = true;
    m_transitionGroup->setTitle(QStringLiteral("'%1' Properties").arg(scene->GetActiveTransformName()));
    FillLists(*scene);
    ShowAddRemove(*scene);
    ShowNodeFlags();
    ShowTransition();
    m_hotKeys->Refresh();
    ShowScene(*scene);
    ShowInheritance();
    m_showing = false;
    if (orvia::ui::ISceneTransitionTools* tools = orvia::Service<orvia::ui::ISceneTransitionTools>()) {
        tools->FollowScene(*scene);
    }
}

void CMessagePropPage::FillLists(CSceneGraph& scene)
{
    m_listGuard = false;
    const QSignalBlocker blockAvailable(m_available);
    const QSignalBlocker blockActive(m_active);
    m_available->clear();
    m_active->clear();
    const QString transform = scene.GetActiveTransformName();
    const CNode* current = m_document->GetSelectedNode(&scene);
    // The selections go in once each list is filled: one change each.
    std::vector<QListWidgetItem*> selected;
    for (CNode* node = scene.GetNextNodeInSet(nullptr, nullptr); node; node = scene.GetNextNodeInSet(node, nullptr)) {
        QListWidget* list = node->HasTransformation(transform) ? m_active : m_available;
        auto* item = new QListWidgetItem(node->GetNodeName(), list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
        if (scene.IsNodeInTimeline(node)) {
            selected.push_back(item);
        }
        if (node == current) {
            list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        }
    }
    for (QListWidget* list : {m_available, m_active}) {
        QItemSelection selection;
        for (QListWidgetItem* item : selected) {
            if (item->listWidget() == list) {
                const QModelIndex index = list->indexFromItem(item);
                selection.select(index, index);
            }
        }
        list->selectionModel()->select(selection, QItemSelectionModel::Select);
    }
    m_listGuard = true;
}

void CMessagePropPage::ShowAddRemove(CSceneGraph& scene)
{
    QString baseSet = scene.GetTransformSetName();
    if (baseSet.isEmpty()) {
        baseSet = QString::fromLatin1(kMessagePageBaseSetName);
    }
    if (scene.GetActiveTransformName() == baseSet) {
        m_addRemove->setText(QString());
        m_addRemove->hide();
        return;
    }
    m_addRemove->show();
    m_addRemove->setEnabled(true);
    const bool inAvailable = !m_available->selectedItems().isEmpty();
    const bool inActive = !m_active->selectedItems().isEmpty();
    if (inAvailable != inActive) {
        m_addRemove->setText(inAvailable ? QStringLiteral("&Add >>") : QStringLiteral("<< &Remove"));
    }
}

void CMessagePropPage::ShowNodeFlags()
{
    const std::vector<CNode*> nodes = ActiveSelection();
    m_summary = SummarizeFlags(nodes);
    const std::pair<QCheckBox*, int> boxes[] = {
        {m_holdFirst, kHoldFirstShift},   {m_holdLast, kHoldLastShift},
        {m_loop, kLoopShift},             {m_continuous, kContinuousShift},
        {m_inheritState, kInheritStateShift}, {m_inheritFrame, kInheritFrameShift},
    };
    for (const auto& [box, shift] : boxes) {
        box->setCheckState(MessagePageCheckOf(Field(m_summary, shift)));
        box->setEnabled(!nodes.empty());
    }
    m_smoothLoop->setChecked(Field(m_summary, kSmoothLoopShift) == kFieldOn);
    m_allowSmooth->setChecked(Field(m_summary, kAllowSmoothShift) == kFieldOn);
    m_allowSmooth->setEnabled(!nodes.empty());
    const uint16_t inherit = Field(m_summary, kInheritStateShift);
    m_states->setEnabled(inherit == kFieldOn || inherit == kFieldMixed);
    m_nodeGroup->setTitle(NodeBoxTitle(nodes));
    if (nodes.size() != 1) {
        return;
    }
    const CPrimitive* primitive = nodes.front()->GetPrimitive();
    if (!primitive || primitive->GetRenderPassMask() == kMessagePagePluginPass) {
        m_holdFirst->setEnabled(false);
        m_holdLast->setEnabled(false);
        m_allowSmooth->setEnabled(false);
    }
    if (!primitive || !primitive->SupportsContinuous()) {
        m_continuous->setEnabled(false);
    }
}

void CMessagePropPage::ShowTransition()
{
    const CTransformEvent* transition = ActiveTransition();
    m_visible->setEnabled(transition != nullptr);
    m_preventReactivation->setEnabled(transition != nullptr);
    m_visible->setChecked(transition && transition->IsVisible());
    m_preventReactivation->setChecked(transition && transition->GetNoReactivation());
}

void CMessagePropPage::ShowScene(CSceneGraph& scene)
{
    m_persistent->setChecked(scene.IsPersistent());
    m_quaternions->setChecked(scene.UsesQuaternions());
    // An edit in progress keeps its text (and its modified mark).
    if (!m_name->isModified()) {
        m_name->setText(scene.GetMessageName());
    }
    if (!m_description->isModified()) {
        m_description->setText(scene.GetMessageDescription());
    }
    const orvia::IScenePlayEntry* entry = scene.GetPlayEntry();
    m_swapUpdate->setEnabled(entry != nullptr);
    m_swapUpdate->setChecked(entry && entry->GetSwapUpdatePriority());
    const int position = std::clamp(kMessagePagePriorityBase - scene.GetScenePriority(), kMessagePageMinPriority,
                                    kMessagePageMaxPriority);
    {
        const QSignalBlocker block(m_priority);
        m_priority->setValue(position);
    }
    m_priorityNumber->setNum(position);
    m_conditional->setEnabled(orvia::Service<orvia::ui::IConditionalTransitions>() != nullptr);
    m_hotSpots->setEnabled(orvia::Service<orvia::ui::ISceneTransitionTools>() != nullptr);
}

void CMessagePropPage::ShowInheritance()
{
    const std::vector<CNode*> nodes = ActiveSelection();
    const CTransformation* transformation = nodes.size() == 1 ? nodes.front()->GetActiveTransformation() : nullptr;
    if (transformation) {
        m_fromNode->setText(transformation->GetInheritNodeName());
        m_fromScene->setText(transformation->GetInheritSceneName());
        m_fromNodeKind->setCurrentIndex(std::clamp(transformation->GetInheritNodeKind(), 0, 1));
        m_fromSceneKind->setCurrentIndex(std::clamp(transformation->GetInheritSceneKind(), 0, 1));
        m_nodeDescription->setText(QString::fromStdString(nodes.front()->GetTag()));
    } else {
        m_fromNode->clear();
        m_fromScene->clear();
        m_nodeDescription->clear();
    }
    m_nodeDescription->setEnabled(!nodes.empty());
    EnableInheritance();
}

void CMessagePropPage::EnableInheritance()
{
    const bool inherit = m_inheritState->checkState() != Qt::Unchecked && m_inheritState->isEnabled();
    m_fromNodeLabel->setEnabled(inherit);
    m_fromNode->setEnabled(inherit);
    m_states->setEnabled(inherit);
    if (!inherit) {
        if (!m_fromNode->text().isEmpty()) {
            m_fromNode->clear();
        }
        if (!m_fromScene->text().isEmpty()) {
            m_fromScene->clear();
        }
    }
    const bool fromNode = !m_fromNode->text().isEmpty();
    m_fromNodeKind->setEnabled(fromNode);
    m_fromSceneLabel->setEnabled(fromNode);
    m_fromScene->setEnabled(fromNode);
    m_fromSceneKind->setEnabled(!m_fromScene->text().isEmpty());
}
