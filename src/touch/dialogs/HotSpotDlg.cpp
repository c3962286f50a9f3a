#include "touch/dialogs/HotSpotDlg.h"

#include "document/TimelineDoc.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "touch/TouchMode.h"
#include "touch/dialogs/ReactionsDlg.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"
#include "touch/hotspots/HotSpotRegistry.h"
#include "ui/controls/BalloonMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvia::touch {

namespace {

constexpr const char* kHotSpotDlgGestureNames[8] = {"NW", "N", "NE", "W", "E", "SW", "S", "SE"};
constexpr int32_t kHotSpotDlgInfoIcon = 1;
constexpr int32_t kHotSpotDlgNodeRole = Qt::UserRole + 1;

const QString& HotSpotDlgPreferences()
{
    static const QString section = QStringLiteral("Preferences");
    return section;
}

struct HotSpotDlgHelp
{
    const char* title;
    const char* text;
};

constexpr HotSpotDlgHelp kHotSpotDlgHelp[3] = {
    {"Windows 7 Universal Touchscreen:",
     "Ensure the USB connection from the touchscreen monitor has been connected to the Orvia device,as well as "
     "VGA/DVI/HDMI connection from Orvia device to secondary input of touchscreen monitor. \n\nTo configure Frame "
     "Buffer and Touchscreen connection, press Associate Screen.\n"},
    {"Disable Secondary Monitor",
     "It will disable the secondary monitor required for touchscreen when Orvia closes.When Orvia restarts,it will "
     "re-enable the secondary monitor and touchscreen capabilities.\n\nIt is recommended to keep this option "
     "checked. If required re-enable the second monitor after Orvia exits through ControlPanel>Display>Screen "
     "Resolution.\n\nIf this option is unchecked when Orvia closes the second monitor will not disable and the "
     "mouse may get lost on that secondary monitor."},
    {"Enable Mouse for GPU FB",
     "When GPU Framebuffer is active, enable this setting to be able to use the mouse as a touch input to click on "
     "any available hotspots."},
};

QString HotSpotDlgBool(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QCheckBox* HotSpotDlgCheck(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* HotSpotDlgButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CHotSpotDlg::CHotSpotDlg(Hooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Tool)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("HotspotDialog"));
    setWindowTitle(QStringLiteral("Hotspot Dialog"));
    BuildControls();
    TouchMode::Load();
}

CHotSpotDlg::~CHotSpotDlg()
{
    if (m_hooks.shownChanged)
        m_hooks.shownChanged(false);
}

void CHotSpotDlg::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildListsColumn());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildGlobals());
    right->addWidget(BuildGestures());
    auto* close = HotSpotDlgButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    right->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(right);
}

QWidget* CHotSpotDlg::BuildListsColumn()
{
    auto* column = new QWidget(this);
    auto* grid = new QGridLayout(column);
    grid->addWidget(new QLabel(QStringLiteral("Available Nodes"), column), 0, 0);
    m_nodes = new QListWidget(column);
    m_nodes->setObjectName(QStringLiteral("AvailableNodes"));
    grid->addWidget(m_nodes, 1, 0, 1, 3);
    connect(m_nodes, &QListWidget::currentRowChanged, this, [this] { OnNodeSelected(); });
    grid->addWidget(new QLabel(QStringLiteral("Related Hotspots"), column), 2, 0);
    m_hotSpots = new QListWidget(column);
    m_hotSpots->setObjectName(QStringLiteral("RelatedHotspots"));
    grid->addWidget(m_hotSpots, 3, 0, 1, 3);
    connect(m_hotSpots, &QListWidget::currentRowChanged, this, [this] { OnHotSpotSelected(); });
    m_add = HotSpotDlgButton(QStringLiteral("Add"), QStringLiteral("Add"), column);
    m_remove = HotSpotDlgButton(QStringLiteral("Remove"), QStringLiteral("Remove"), column);
    m_reactions = HotSpotDlgButton(QStringLiteral("Reactions"), QStringLiteral("Reactions"), column);
    grid->addWidget(m_add, 4, 0);
    grid->addWidget(m_remove, 4, 1);
    grid->addWidget(m_reactions, 4, 2);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_reactions, &QPushButton::clicked, this, [this] { OnReactions(); });
    grid->addWidget(new QLabel(QStringLiteral("Toggle Bounds Edit"), column), 5, 0);
    m_bounds = HotSpotDlgButton(QStringLiteral("Bounds"), QStringLiteral("Bounds"), column);
    m_bounds->setCheckable(true);
    grid->addWidget(m_bounds, 5, 1);
    connect(m_bounds, &QPushButton::clicked, this, [this] { OnBounds(); });
    m_followNode = HotSpotDlgCheck(QStringLiteral("Follow Node"), QStringLiteral("FollowNode"), column);
    m_useExtents = HotSpotDlgCheck(QStringLiteral("Use Node Extents"), QStringLiteral("UseNodeExtents"), column);
    grid->addWidget(m_followNode, 6, 0);
    grid->addWidget(m_useExtents, 6, 1, 1, 2);
    connect(m_followNode, &QCheckBox::clicked, this, [this] { OnFollowNode(); });
    connect(m_useExtents, &QCheckBox::clicked, this, [this] { OnUseNodeExtents(); });
    m_coords = {new QLabel(QStringLiteral("Start Coords"), column), new QLabel(column),
                new QLabel(QStringLiteral("End Coords"), column), new QLabel(column)};
    m_coords[1]->setObjectName(QStringLiteral("StartCoords"));
    m_coords[3]->setObjectName(QStringLiteral("EndCoords"));
    grid->addWidget(m_coords[0], 7, 0);
    grid->addWidget(m_coords[1], 7, 1, 1, 2);
    grid->addWidget(m_coords[2], 8, 0);
    grid->addWidget(m_coords[3], 8, 1, 1, 2);
    return column;
}

QWidget* CHotSpotDlg::BuildGlobals()
{
    auto* globals = new QGroupBox(QStringLiteral("Globals"), this);
    auto* grid = new QGridLayout(globals);
    m_onLiftoff = new QRadioButton(QStringLiteral("On Liftoff"), globals);
    m_onLiftoff->setObjectName(QStringLiteral("OnLiftoff"));
    m_onTouchdown = new QRadioButton(QStringLiteral("On Touchdown"), globals);
    m_onTouchdown->setObjectName(QStringLiteral("OnTouchdown"));
    grid->addWidget(m_onLiftoff, 0, 0);
    grid->addWidget(m_onTouchdown, 0, 1);
    connect(m_onLiftoff, &QRadioButton::clicked, this, [this] { OnTouchMode(true); });
    connect(m_onTouchdown, &QRadioButton::clicked, this, [this] { OnTouchMode(false); });
    auto* configure = new QGroupBox(QStringLiteral("Configure"), globals);
    auto* inner = new QGridLayout(configure);
    m_associate = HotSpotDlgButton(QStringLiteral("Associate Screen"), QStringLiteral("AssociateScreen"), configure);
    m_disableMonitor = HotSpotDlgCheck(QStringLiteral("Disable Secondary Monitor"),
                                       QStringLiteral("DisableSecondaryMonitor"), configure);
    m_mouseGpu = HotSpotDlgCheck(QStringLiteral("Enable Mouse of GPU FB"), QStringLiteral("EnableMouseGpu"), configure);
    inner->addWidget(m_associate, 0, 0);
    inner->addWidget(m_disableMonitor, 1, 0);
    inner->addWidget(m_mouseGpu, 2, 0);
    for (int32_t i = 0; i < 3; ++i) {
        m_help[static_cast<size_t>(i)] = HotSpotDlgButton(QString(), QStringLiteral("Help%1").arg(i), configure);
        inner->addWidget(m_help[static_cast<size_t>(i)], i, 1);
        connect(m_help[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { OnHelp(i); });
    }
    connect(m_associate, &QPushButton::clicked, this, [this] { OnAssociateScreen(); });
    connect(m_disableMonitor, &QCheckBox::clicked, this, [this] { OnDisableMonitor(); });
    connect(m_mouseGpu, &QCheckBox::clicked, this, [this] { OnMouseGpu(); });
    grid->addWidget(configure, 1, 0, 1, 2);
    return globals;
}

QWidget* CHotSpotDlg::BuildGestures()
{
    auto* gestures = new QGroupBox(QStringLiteral("Gestures"), this);
    m_gestureGroups[0] = gestures;
    auto* layout = new QVBoxLayout(gestures);
    m_useGestures = HotSpotDlgCheck(QStringLiteral("Use Gestures"), QStringLiteral("UseGestures"), gestures);
    layout->addWidget(m_useGestures);
    const QString groupNames[2] = {QStringLiteral("Normal"), QStringLiteral("Flicks")};
    for (int32_t group = 0; group < 2; ++group) {
        auto* box = new QGroupBox(groupNames[group], gestures);
        m_gestureGroups[static_cast<size_t>(group) + 1] = box;
        auto* grid = new QGridLayout(box);
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t index = group * 8 + i;
            auto* check = HotSpotDlgCheck(QString::fromLatin1(kHotSpotDlgGestureNames[i]),
                                          QStringLiteral("Gesture%1").arg(index), box);
            m_gestures[static_cast<size_t>(index)] = check;
            grid->addWidget(check, i / 3, i % 3);
            connect(check, &QCheckBox::clicked, this, [this, index] { OnGesture(index); });
        }
        layout->addWidget(box);
    }
    return gestures;
}

void CHotSpotDlg::SetScene(CSceneGraph* scene)
{
    if (scene != m_scene) {
        m_selected = -1;
        m_node = nullptr;
    }
    m_scene = scene;
    Refresh();
}

void CHotSpotDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_hooks.shownChanged)
        m_hooks.shownChanged(true);
    Refresh();
}

void CHotSpotDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (m_hooks.shownChanged)
        m_hooks.shownChanged(false);
}

// ---- refresh ----

void CHotSpotDlg::ResetControls()
{
    m_onLiftoff->setChecked(TouchMode::OnLiftoff());
    m_onTouchdown->setChecked(TouchMode::OnTouchdown());
    QIcon icon;
    ui::LoadScaledIcon(m_help[0]->rect().adjusted(1, 1, -1, -1), &icon);
    for (QPushButton* help : m_help)
        help->setIcon(icon);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const bool windowActive = m_hooks.touchWindowActive && m_hooks.touchWindowActive();
    m_disableMonitor->setEnabled(windowActive);
    m_help[1]->setEnabled(windowActive);
    m_disableMonitor->setChecked(store.GetProfileInt(HotSpotDlgPreferences(), QStringLiteral("DisableMonitor"), 0) == 1);
    const bool gpu = m_hooks.gpuOutputPresent && m_hooks.gpuOutputPresent();
    m_mouseGpu->setEnabled(gpu);
    m_help[2]->setEnabled(gpu);
    m_mouseGpu->setChecked(store.GetProfileInt(HotSpotDlgPreferences(), QStringLiteral("EnableMouseGPU"), 0) == 1);
    m_useGestures->setEnabled(false);
    for (QGroupBox* group : m_gestureGroups)
        group->setEnabled(false);
    for (QCheckBox* gesture : m_gestures) {
        gesture->setEnabled(false);
        gesture->setChecked(false);
    }
    for (QLabel* label : m_coords)
        label->hide();
    for (QWidget* control : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_remove),
                             static_cast<QWidget*>(m_reactions), static_cast<QWidget*>(m_bounds),
                             static_cast<QWidget*>(m_followNode), static_cast<QWidget*>(m_useExtents)})
        control->setEnabled(false);
    m_followNode->setChecked(false);
    m_useExtents->setChecked(false);
    m_bounds->setChecked(m_boundsEdit);
}

void CHotSpotDlg::Refresh()
{
    ResetControls();
    if (!m_scene) {
        setWindowTitle(QStringLiteral("Hotspot Dialog"));
        m_reacting = false;
        m_nodes->clear();
        m_hotSpots->clear();
        m_reacting = true;
        return;
    }
    setWindowTitle(QStringLiteral("HotSpot Dialog: \"%1\"").arg(m_scene->GetActiveTransformName()));
    FillNodeList();
    m_reacting = false;
    m_hotSpots->clear();
    m_reacting = true;
    CHotSpotMgr* manager = SelectedManager();
    if (!manager)
        return;
    m_add->setEnabled(true);
    ShowHotSpotList(*manager);
    if (CHotSpot* hotSpot = SelectedHotSpot())
        ShowSelectedHotSpot(*hotSpot);
}

void CHotSpotDlg::FillNodeList()
{
    m_reacting = false;
    m_nodes->clear();
    CTimelineDoc* document = m_hooks.document ? m_hooks.document() : nullptr;
    const CNode* selected = document ? document->GetSelectedNode(m_scene) : nullptr;
    const QString transform = m_scene->GetActiveTransformName();
    bool chosenListed = false;
    for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, &transform); node && m_node;
         node = m_scene->GetNextNodeInTransform(node, &transform))
        chosenListed = chosenListed || (node == m_node && node->IsHotSpotCandidate());
    if (chosenListed)
        selected = m_node;
    for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, &transform); node;
         node = m_scene->GetNextNodeInTransform(node, &transform)) {
        if (!node->IsHotSpotCandidate())
            continue;
        auto* item = new QListWidgetItem(node->GetNodeName());
        item->setData(kHotSpotDlgNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        m_nodes->insertItem(0, item);
        if (node == selected)
            m_nodes->setCurrentItem(item);
    }
    m_reacting = true;
}

void CHotSpotDlg::ShowHotSpotList(CHotSpotMgr& manager)
{
    const int32_t count = manager.Count();
    if (count == 0)
        return;
    m_reacting = false;
    for (int32_t i = 0; i < count; ++i)
        m_hotSpots->addItem(QStringLiteral("HotSpot %1").arg(i));
    if (m_selected < 0 || m_selected >= count)
        m_selected = count - 1;
    m_hotSpots->setCurrentRow(m_selected);
    m_reacting = true;
}

void CHotSpotDlg::ShowSelectedHotSpot(CHotSpot& hotSpot)
{
    m_remove->setEnabled(true);
    m_reactions->setEnabled(true);
    const bool extents = hotSpot.GetUseNodeExtents();
    m_bounds->setChecked(m_boundsEdit);
    m_bounds->setEnabled(!extents);
    m_followNode->setChecked(extents || hotSpot.GetFollowNode());
    m_followNode->setEnabled(!extents);
    m_useExtents->setEnabled(true);
    m_useExtents->setChecked(extents);
    if (!extents) {
        // x1, x2, y1, y2 as stored.
        const auto rect = hotSpot.GetUserRect();
        m_coords[1]->setText(QString::asprintf("(%.2f,%.2f)", static_cast<double>(rect[0]), static_cast<double>(rect[2])));
        m_coords[3]->setText(QString::asprintf("(%.2f,%.2f)", static_cast<double>(rect[1]), static_cast<double>(rect[3])));
        for (QLabel* label : m_coords)
            label->show();
    }
    const bool windowActive = m_hooks.touchWindowActive && m_hooks.touchWindowActive();
    if (TouchMode::OnLiftoff() && !windowActive) {
        for (QGroupBox* group : m_gestureGroups)
            group->setEnabled(true);
        for (int32_t i = 0; i < kGestureBoxes; ++i) {
            m_gestures[static_cast<size_t>(i)]->setEnabled(true);
            m_gestures[static_cast<size_t>(i)]->setChecked(hotSpot.GetGesture(i));
        }
    }
}

// ---- lookups ----

CNode* CHotSpotDlg::SelectedNode() const
{
    const QListWidgetItem* item = m_nodes->currentItem();
    return item ? reinterpret_cast<CNode*>(item->data(kHotSpotDlgNodeRole).value<quintptr>()) : nullptr;
}

CHotSpotMgr* CHotSpotDlg::SelectedManager() const
{
    CNode* node = m_scene ? SelectedNode() : nullptr;
    CTransformation* transformation = node ? node->GetTransformation() : nullptr;
    return transformation ? CHotSpotRegistry::ManagerOf(*transformation) : nullptr;
}

CHotSpot* CHotSpotDlg::SelectedHotSpot() const
{
    CHotSpotMgr* manager = SelectedManager();
    const int32_t row = m_hotSpots->currentRow();
    return manager && row >= 0 ? manager->GetHotSpotObject(row) : nullptr;
}

QString CHotSpotDlg::ManagerStatement() const
{
    const CNode* node = SelectedNode();
    return QStringLiteral("ActiveCanvas.Scene.Element(%1).GetHotSpotMgr(%2)")
        .arg(VBScriptString(QString::fromStdString(node->GetName())), VBScriptString(node->GetTransformationName()));
}

void CHotSpotDlg::Record(const QString& statement) const
{
    RecordMacroLine(statement);
}

// ---- actions ----

void CHotSpotDlg::OnNodeSelected()
{
    if (!m_reacting || !m_scene)
        return;
    CNode* node = SelectedNode();
    if (!node)
        return;
    m_reacting = false;
    m_selected = -1;
    m_node = node;
    if (CTimelineDoc* document = m_hooks.document ? m_hooks.document() : nullptr) {
        document->SetSelectedNode(node, m_scene);
        document->UpdateAllViews(1, node);
    }
    m_reacting = true;
    Refresh();
}

void CHotSpotDlg::OnAdd()
{
    CNode* node = SelectedNode();
    CHotSpotMgr* manager = SelectedManager();
    if (!node || !manager || !node->IsHotSpotCandidate())
        return;
    Record(ManagerStatement() + QStringLiteral(".AddHotSpot()"));
    m_selected = manager->AddNewHotSpot();
    Refresh();
}

void CHotSpotDlg::OnReactions()
{
    CHotSpot* hotSpot = SelectedHotSpot();
    if (!hotSpot)
        return;
    const QString statement = ManagerStatement() + QStringLiteral(".GetHotSpot(%1)").arg(m_hotSpots->currentRow());
    CReactionsDlg dialog(*hotSpot, statement, m_scene, this);
    dialog.exec();
}

void CHotSpotDlg::OnRemove()
{
    CHotSpotMgr* manager = SelectedManager();
    const int32_t row = m_hotSpots->currentRow();
    if (!manager || row < 0 || row >= manager->Count())
        return;
    Record(ManagerStatement() + QStringLiteral(".RemoveHotSpot(%1)").arg(row));
    m_selected = manager->RemoveHotSpot(row);
    Refresh();
}

void CHotSpotDlg::OnHotSpotSelected()
{
    if (!m_reacting)
        return;
    m_selected = m_hotSpots->currentRow();
    Refresh();
}

void CHotSpotDlg::OnFollowNode()
{
    CHotSpot* hotSpot = SelectedHotSpot();
    if (!hotSpot)
        return;
    const bool on = m_followNode->isChecked();
    Record(ManagerStatement()
           + QStringLiteral(".GetHotSpot(%1).FollowNode = %2").arg(m_hotSpots->currentRow()).arg(HotSpotDlgBool(on)));
    hotSpot->SetFollowNode(on);
    Refresh();
}

void CHotSpotDlg::OnUseNodeExtents()
{
    CHotSpot* hotSpot = SelectedHotSpot();
    if (!hotSpot)
        return;
    const bool on = m_useExtents->isChecked();
    Record(ManagerStatement()
           + QStringLiteral(".GetHotSpot(%1).UseNodeExtents = %2").arg(m_hotSpots->currentRow()).arg(HotSpotDlgBool(on)));
    hotSpot->SetUseNodeExtents(on);
    if (on)
        hotSpot->SetFollowNode(false);
    Refresh();
}

void CHotSpotDlg::OnGesture(int32_t index)
{
    CHotSpot* hotSpot = m_scene ? SelectedHotSpot() : nullptr;
    if (!hotSpot)
        return;
    const bool on = m_gestures[static_cast<size_t>(index)]->isChecked();
    Record(ManagerStatement()
           + QStringLiteral(".GetHotSpot(%1).SetGesture %2, %3")
                 .arg(m_hotSpots->currentRow())
                 .arg(index)
                 .arg(HotSpotDlgBool(on)));
    hotSpot->SetGesture(index, on);
    Refresh();
}

void CHotSpotDlg::OnBounds()
{
    m_boundsEdit = m_bounds->isChecked();
}

void CHotSpotDlg::AssignUserRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t height)
{
    CHotSpot* hotSpot = m_scene ? SelectedHotSpot() : nullptr;
    if (!hotSpot)
        return;
    Record(ManagerStatement()
           + QStringLiteral(".GetHotSpot(%1).AssignUserRect %2, %3, %4, %5, false")
                 .arg(m_hotSpots->currentRow())
                 .arg(x1)
                 .arg(y1)
                 .arg(x2)
                 .arg(y2));
    hotSpot->AssignUserRect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                            static_cast<float>(y2), width, height, false);
    m_boundsEdit = false;
    Refresh();
}

void CHotSpotDlg::OnTouchMode(bool liftOff)
{
    const bool already = liftOff ? TouchMode::OnLiftoff() : TouchMode::OnTouchdown();
    if (!already && m_hooks.setTouchMode)
        m_hooks.setTouchMode(liftOff);
    Refresh();
}

void CHotSpotDlg::OnAssociateScreen()
{
    if (m_hooks.associateScreen)
        m_hooks.associateScreen(this);
    if (!(m_hooks.touchWindowActive && m_hooks.touchWindowActive()))
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(HotSpotDlgPreferences(), QStringLiteral("DisableMonitor"), 0);
    Refresh();
}

void CHotSpotDlg::OnDisableMonitor()
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(HotSpotDlgPreferences(), QStringLiteral("DisableMonitor"),
                                               m_disableMonitor->isChecked() ? 1 : 0);
}

// The GPU outputs' windows read the setting at every click: nothing else
// to switch.
void CHotSpotDlg::OnMouseGpu()
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(HotSpotDlgPreferences(), QStringLiteral("EnableMouseGPU"),
                                               m_mouseGpu->isChecked() ? 1 : 0);
}

void CHotSpotDlg::OnHelp(int32_t which)
{
    const HotSpotDlgHelp& help = kHotSpotDlgHelp[which];
    ui::ShowBalloonMessage(QString::fromLatin1(help.title), QString::fromLatin1(help.text),
                       m_help[static_cast<size_t>(which)], kHotSpotDlgInfoIcon);
}

} // namespace orvia::touch
