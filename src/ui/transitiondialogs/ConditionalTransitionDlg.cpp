// The editor's controls, their tooltips, the placement and what is shown
// for the selection.

#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "ui/transitiondialogs/ToolTipTimings.h"

#include "platform/messaging/WindowMessages.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "transitions/TransitionCondition.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "ui/WindowLayout.h"
#include "ui/transitiondialogs/ConditionalTransitionIds.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"
#include "ui/transitiondialogs/TransitionConditionContentDlg.h"
#include "ui/transitiondialogs/TransitionConditionNameDlg.h"
#include "ui/transitiondialogs/TransitionConditionNumTemplatesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace ids = orvia::ui::rules::ids;

const QString kPlacementName = QStringLiteral("Conditional Transition");
constexpr int kDefaultLeft = 35;
constexpr int kDefaultTop = 450;

struct RuleTip
{
    int32_t id;
    const char* text;
};

constexpr RuleTip kEditorTips[] = {
    {ids::kRuleList, "List of Rules in priority order"},
    {ids::kRuleName, "Name of the current rule"},
    {ids::kTriggerRead, "This rule should respond on message read"},
    {ids::kTriggerPlay, "Sets whether or not rule response on play event"},
    {ids::kTriggerEvent, "This rule should respond to transition event keyframes"},
    {ids::kTriggerUpdate, "This rule should respond to template update events"},
    {ids::kHost, "Names of the candidates to check for"},
    {ids::kAllFrameBuffers, "Sets whether or not the rule should check all framebuffers"},
    {ids::kAddRule, "Add a Rule to this scene. A Rule is a Collection of conditions and a response"},
    {ids::kDuplicateRule, "Duplicates the selected rule"},
    {ids::kRemoveRule, "Remove the currently selected rule"},
    {ids::kRuleUp, "Raise Priority: move the rule up in the list, consequently making it execute earlier than others"},
    {ids::kRuleDown, "Lower Priority: move the rule down in the list, consequently making it execute later than others"},
    {ids::kTestRule, "Tests the selected rule as it would normally be executed. Tests against output and canvas"},
    {ids::kTestAll, "Tests all the rules in the list as they would normally be executed. Tests against output and canvas"},
    {ids::kConditionType, "The condition type that will be added"},
    {ids::kConditionList, "List of conditions within a rule in priority order"},
    {ids::kAddCondition, "Add a Condition to the selected rule. Conditions will execute until one is false. All "
                         "conditions must be true to make a rule true"},
    {ids::kDuplicateCondition, "Duplicates the selected condition"},
    {ids::kRemoveCondition, "Remove the currently selected condition"},
    {ids::kConditionUp, "Raise Priority: move the condition up in the list, consequently making it execute earlier "
                        "than others"},
    {ids::kConditionDown, "Lower Priority: move the condition down in the list, consequently making it execute later "
                          "than others"},
    {ids::kIf, "Response for true result on rule"},
    {ids::kEffectIn, "Transition that will be used to effect-in internal scene"},
    {ids::kEffectOut, "Transition that will be used to effect-out external scenes"},
    {ids::kUpdateIn, "Transition that will be used to update-in internal scenes"},
    {ids::kUpdateOut, "Transition that will be used to update-out external scenes"},
    {ids::kElse, "Else responses will cause the selected rule to be the last rule evaluated"},
    {ids::kElseEffectIn, "Transition that will be used to effect-in internal scene on else condition"},
    {ids::kElseEffectOut, "Transition that will be used to effect-out external scenes on else condition"},
    {ids::kElseUpdateIn, "Transition that will be used to update-in internal scene on else condition"},
    {ids::kElseUpdateOut, "Transition that will be used to update-out external scenes on else condition"},
    {ids::kImmediate, "Response for event/template update rules"},
    {ids::kImmediateIn, "Transition on internal scene that will be activated on true result for event/template update "
                        "rules"},
    {ids::kImmediateOut, "Transition on external scene that will be activated on true result for event/template "
                         "update rules"},
};

// The response combos in the order of the rule's response texts.
constexpr int32_t kResponseIds[orvia::ui::CConditionalTransitionDlg::kResponseCount] = {
    ids::kUpdateIn,  ids::kUpdateOut,  ids::kElseUpdateIn,  ids::kElseUpdateOut,  ids::kEffectIn,
    ids::kEffectOut, ids::kElseEffectIn, ids::kElseEffectOut, ids::kImmediateIn, ids::kImmediateOut};

const std::string* ResponseTexts(const CTransitionRule::Responses& r, int index)
{
    const std::string* texts[] = {&r.updateIn,  &r.updateOut,    &r.elseUpdateIn,  &r.elseUpdateOut, &r.effectIn,
                                  &r.effectOut, &r.elseEffectIn, &r.elseEffectOut, &r.immediateIn,   &r.immediateOut};
    return texts[index];
}

QPushButton* MakeRuleButton(QWidget* parent, const char* text, int32_t id)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeRuleCheck(QWidget* parent, const char* text, int32_t id)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::number(id));
    return box;
}

void SetChecked(QWidget* control, bool on)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const QSignalBlocker quiet(button);
        button->setChecked(on);
    }
}

} // namespace

namespace orvia::ui {

CConditionalTransitionDlg::CConditionalTransitionDlg(QWidget* owner)
    : QDialog(owner),
      m_receiver([this](uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<orvia::MessagePayload>) {
          // The main window restored the layout: the saved place again.
          if (message != orvia::msg::UWM_LAYOUT_RESTORED || (wParam == 0 && lParam == 0))
              return intptr_t{0};
          RestorePlacement();
          return intptr_t{1};
      })
{
    setWindowTitle(QStringLiteral("Conditional Transition"));
    setObjectName(QString::number(kResourceId));
    BuildControls();
    auto* tipTimings = new CToolTipTimings(this);
    for (const RuleTip& tip : kEditorTips) {
        if (QWidget* control = Control(tip.id)) {
            control->setToolTip(QString::fromUtf8(tip.text));
            tipTimings->Watch(control);
        }
    }
    // The condition panels, hidden, inside "Condition Parameters".
    auto* area = new QVBoxLayout(m_conditionArea);
    m_contentPanel = new CTransitionConditionContentDlg(m_conditionArea);
    m_namePanel = new CTransitionConditionNameDlg(m_conditionArea);
    m_countPanel = new CTransitionConditionNumTemplatesDlg(m_conditionArea);
    for (CTransitionConditionDlg* panel : std::initializer_list<CTransitionConditionDlg*>{m_contentPanel, m_namePanel,
                                                                                         m_countPanel}) {
        area->addWidget(panel);
        panel->hide();
        panel->FillComboBoxes();
        panel->SetKeyHandler([this](int key) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            keyPressEvent(&press);
        });
    }
    for (int kind = CTransitionCondition::kKindContent; kind <= CTransitionCondition::kKindName; ++kind) {
        m_conditionType->addItem(QString::fromUtf8(GetConditionKindName(kind)));
    }
    Connect();
    RestorePlacement();
    ShowControls();
}

CConditionalTransitionDlg::~CConditionalTransitionDlg() = default;

void CConditionalTransitionDlg::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    layout->addLayout(left);
    layout->addLayout(right);
    BuildRuleControls();
    BuildResponseControls();
    left->addWidget(findChild<QWidget*>(QStringLiteral("rulesBox")));
    left->addWidget(findChild<QWidget*>(QStringLiteral("conditionsBox")));
    right->addWidget(m_conditionArea);
    right->addWidget(findChild<QWidget*>(QStringLiteral("responsesBox")));
    auto* files = new QHBoxLayout();
    files->addWidget(MakeRuleButton(this, "Save", ids::kSave));
    files->addWidget(MakeRuleButton(this, "Load", ids::kLoad));
    files->addStretch();
    files->addWidget(MakeRuleButton(this, "Close", ids::kClose));
    right->addLayout(files);
}

void CConditionalTransitionDlg::BuildRuleControls()
{
    auto* rulesBox = new QGroupBox(QStringLiteral("Rules"), this);
    rulesBox->setObjectName(QStringLiteral("rulesBox"));
    auto* grid = new QGridLayout(rulesBox);
    m_rules = new QListWidget(rulesBox);
    m_rules->setObjectName(QString::number(ids::kRuleList));
    grid->addWidget(m_rules, 0, 0, 6, 1);
    grid->addWidget(MakeRuleButton(rulesBox, "Add", ids::kAddRule), 0, 1);
    grid->addWidget(MakeRuleButton(rulesBox, "Duplicate", ids::kDuplicateRule), 1, 1);
    grid->addWidget(MakeRuleButton(rulesBox, "Remove", ids::kRemoveRule), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Priority"), rulesBox), 3, 1);
    grid->addWidget(MakeRuleButton(rulesBox, "Up", ids::kRuleUp), 4, 1);
    grid->addWidget(MakeRuleButton(rulesBox, "Down", ids::kRuleDown), 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Selected Rule Name"), rulesBox), 6, 0);
    m_ruleName = new QLineEdit(rulesBox);
    m_ruleName->setObjectName(QString::number(ids::kRuleName));
    grid->addWidget(m_ruleName, 7, 0, 1, 2);
    auto* triggers = new QHBoxLayout();
    triggers->addWidget(MakeRuleCheck(rulesBox, "Read", ids::kTriggerRead));
    triggers->addWidget(MakeRuleCheck(rulesBox, "Play", ids::kTriggerPlay));
    triggers->addWidget(MakeRuleCheck(rulesBox, "Event", ids::kTriggerEvent));
    triggers->addWidget(MakeRuleCheck(rulesBox, "Continuous Update", ids::kTriggerUpdate));
    grid->addLayout(triggers, 8, 0, 1, 2);
    auto* network = new QHBoxLayout();
    network->addWidget(MakeRuleCheck(rulesBox, "Network", ids::kTriggerNetwork));
    auto* simple = new QRadioButton(QStringLiteral("Simple"), rulesBox);
    simple->setObjectName(QString::number(ids::kNetworkSimple));
    auto* complex = new QRadioButton(QStringLiteral("Complex"), rulesBox);
    complex->setObjectName(QString::number(ids::kNetworkComplex));
    network->addWidget(simple);
    network->addWidget(complex);
    m_host = new QLineEdit(rulesBox);
    m_host->setObjectName(QString::number(ids::kHost));
    network->addWidget(m_host);
    grid->addLayout(network, 9, 0, 1, 2);
    grid->addWidget(MakeRuleCheck(rulesBox, "Test all Frame Buffers", ids::kAllFrameBuffers), 10, 0);
    grid->addWidget(MakeRuleCheck(rulesBox, "Stop On Response", ids::kStopOnResponse), 10, 1);
    auto* tests = new QHBoxLayout();
    tests->addWidget(MakeRuleButton(rulesBox, "Test", ids::kTestRule));
    tests->addWidget(MakeRuleButton(rulesBox, "Test All", ids::kTestAll));
    grid->addLayout(tests, 11, 0, 1, 2);

    auto* conditionsBox = new QGroupBox(QStringLiteral("Conditions"), this);
    conditionsBox->setObjectName(QStringLiteral("conditionsBox"));
    auto* conditions = new QGridLayout(conditionsBox);
    conditions->addWidget(new QLabel(QStringLiteral("Select Condition Type"), conditionsBox), 0, 0);
    m_conditionType = new QComboBox(conditionsBox);
    m_conditionType->setObjectName(QString::number(ids::kConditionType));
    conditions->addWidget(m_conditionType, 1, 0);
    m_conditions = new QListWidget(conditionsBox);
    m_conditions->setObjectName(QString::number(ids::kConditionList));
    conditions->addWidget(m_conditions, 2, 0, 6, 1);
    conditions->addWidget(MakeRuleButton(conditionsBox, "Add", ids::kAddCondition), 2, 1);
    conditions->addWidget(MakeRuleButton(conditionsBox, "Duplicate", ids::kDuplicateCondition), 3, 1);
    conditions->addWidget(MakeRuleButton(conditionsBox, "Remove", ids::kRemoveCondition), 4, 1);
    conditions->addWidget(new QLabel(QStringLiteral("Priority"), conditionsBox), 5, 1);
    conditions->addWidget(MakeRuleButton(conditionsBox, "Up", ids::kConditionUp), 6, 1);
    conditions->addWidget(MakeRuleButton(conditionsBox, "Down", ids::kConditionDown), 7, 1);
    m_conditionArea = new QGroupBox(QStringLiteral("Condition Parameters"), this);
    m_conditionArea->setObjectName(QString::number(ids::kConditionArea));
}

void CConditionalTransitionDlg::BuildResponseControls()
{
    auto* box = new QGroupBox(QStringLiteral("Responses"), this);
    box->setObjectName(QStringLiteral("responsesBox"));
    auto* grid = new QGridLayout(box);
    const struct
    {
        int32_t check;
        const char* text;
        int32_t row;
    } groups[] = {{ids::kIf, "If", 0}, {ids::kElse, "Else", 3}, {ids::kImmediate, "Immediate (Event Driven)", 6}};
    for (const auto& group : groups) {
        grid->addWidget(MakeRuleCheck(box, group.text, group.check), group.row, 0, 1, 2);
    }
    const struct
    {
        int32_t id;
        const char* label;
        int row;
        int column;
    } combos[] = {{ids::kEffectIn, "Effect In", 1, 0},
                  {ids::kEffectOut, "Effect Out", 1, 1},
                  {ids::kUpdateIn, "Update In", 2, 0},
                  {ids::kUpdateOut, "Update Out", 2, 1},
                  {ids::kElseEffectIn, "Effect In", 4, 0},
                  {ids::kElseEffectOut, "Effect Out", 4, 1},
                  {ids::kElseUpdateIn, "Update In", 5, 0},
                  {ids::kElseUpdateOut, "Update Out", 5, 1},
                  {ids::kImmediateIn, "Internal Scene Transform", 7, 0},
                  {ids::kImmediateOut, "External Scene Transform", 7, 1}};
    for (const auto& combo : combos) {
        auto* cell = new QVBoxLayout();
        cell->addWidget(new QLabel(QString::fromUtf8(combo.label), box));
        auto* edit = new QComboBox(box);
        edit->setObjectName(QString::number(combo.id));
        edit->setEditable(true);
        edit->setInsertPolicy(QComboBox::NoInsert);
        edit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cell->addWidget(edit);
        grid->addLayout(cell, combo.row, combo.column);
        for (int i = 0; i < kResponseCount; ++i) {
            if (kResponseIds[i] == combo.id) {
                m_responses[static_cast<std::size_t>(i)] = edit;
            }
        }
    }
}

QWidget* CConditionalTransitionDlg::Control(int32_t id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CConditionalTransitionDlg::RestorePlacement()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    LayoutRect stored;
    LayoutContext context;
    context.workArea = {work.left(), work.top(), work.right() + 1, work.bottom() + 1};
    if (orvia::ServiceOrDefault<CRegistryStore>().KeyExists(LayoutKey(kPlacementName))
        && LoadWindowLayout(stored, kPlacementName, true, nullptr, false, context)) {
        QRect place(stored.left, stored.top, stored.Width(), height());
        if (!work.isEmpty() && !work.contains(place)) {
            place.moveRight(std::min(place.right(), work.right()));
            place.moveBottom(std::min(place.bottom(), work.bottom()));
            place.moveLeft(std::max(place.left(), work.left()));
            place.moveTop(std::max(place.top(), work.top()));
        }
        move(place.topLeft());
        resize(place.width(), height());
        return;
    }
    move(kDefaultLeft, kDefaultTop);
}

CTransitionRule* CConditionalTransitionDlg::Rule() const
{
    return m_manager && m_selectedRule >= 0 ? m_manager->GetRuleAt(m_selectedRule) : nullptr;
}

void CConditionalTransitionDlg::FillRuleList()
{
    const QSignalBlocker quiet(m_rules);
    m_rules->clear();
    if (!m_manager) {
        return;
    }
    for (const int32_t position : m_manager->GetRulePositions()) {
        const CTransitionRule* rule = m_manager->GetRuleAt(position);
        QString text = QString::fromLocal8Bit(rule->GetName().c_str());
        if (text.isEmpty()) {
            text = QStringLiteral("((Rule %1) unnamed)").arg(position);
        }
        auto* item = new QListWidgetItem(text, m_rules);
        item->setData(Qt::UserRole, position);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rule->IsEnabled() ? Qt::Checked : Qt::Unchecked);
        if (position == m_selectedRule) {
            m_rules->setCurrentItem(item);
        }
    }
    FillConditionList();
}

void CConditionalTransitionDlg::FillConditionList()
{
    const QSignalBlocker quiet(m_conditions);
    m_conditions->clear();
    const CTransitionRule* rule = Rule();
    if (!rule) {
        return;
    }
    for (const int32_t position : rule->GetConditionPositions()) {
        const CTransitionCondition* condition = rule->GetConditionAt(position);
        auto* item = new QListWidgetItem(QString::fromUtf8(GetConditionKindName(condition->GetKind())), m_conditions);
        item->setData(Qt::UserRole, position);
        if (position == m_selectedCondition) {
            m_conditions->setCurrentItem(item);
        }
    }
}

void CConditionalTransitionDlg::FillResponseCombos()
{
    CSceneGraph* scene = rules::CanvasScene();
    if (!scene) {
        return;
    }
    const QStringList names = rules::TransitionNames(*scene);
    for (QComboBox* combo : m_responses) {
        const QSignalBlocker quiet(combo);
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(names);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        // The list drops down as wide as its widest name and tall enough for all.
        int widest = 0;
        for (const QString& name : names) {
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(name));
        }
        combo->view()->setMinimumWidth(widest + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                       + 2 * combo->view()->frameWidth());
        combo->setMaxVisibleItems(std::max(1, static_cast<int>(names.size())));
    }
}

void CConditionalTransitionDlg::ShowControls()
{
    const bool haveScene = rules::CanvasScene() != nullptr;
    Control(ids::kSave)->setEnabled(haveScene);
    Control(ids::kLoad)->setEnabled(haveScene);
    FillConditionList();
    OnConditionSelectionChanged();
    if (CTransitionRule* rule = Rule()) {
        ShowRuleControls(*rule);
    } else {
        ClearRuleControls();
    }
    if (!m_triggerEditing) {
        for (const int32_t id : {ids::kTriggerRead, ids::kTriggerPlay, ids::kTriggerEvent, ids::kTriggerUpdate,
                                 ids::kTriggerNetwork}) {
            Control(id)->setEnabled(false);
        }
    }
}

void CConditionalTransitionDlg::ShowRuleControls(const CTransitionRule& rule)
{
    for (const int32_t id :
         {ids::kRuleName, ids::kRemoveRule, ids::kDuplicateRule, ids::kTestRule, ids::kTestAll, ids::kConditionType,
          ids::kAddCondition, ids::kTriggerRead, ids::kTriggerPlay, ids::kTriggerEvent, ids::kTriggerUpdate,
          ids::kTriggerNetwork, ids::kAllFrameBuffers, ids::kStopOnResponse, ids::kAddRule}) {
        Control(id)->setEnabled(true);
    }
    const bool readOrPlay = rule.OnEventRead() || rule.OnEventPlay();
    const bool eventOrUpdate = rule.OnEventEvent() || rule.OnEventUpdate();
    Control(ids::kIf)->setEnabled(readOrPlay);
    Control(ids::kElse)->setEnabled(readOrPlay);
    Control(ids::kImmediate)->setEnabled(eventOrUpdate);
    {
        const QSignalBlocker quiet(m_host);
        if (rule.OnEventNetwork()) {
            Control(ids::kTriggerPlay)->setEnabled(false);
            Control(ids::kNetworkSimple)->setEnabled(true);
            Control(ids::kNetworkComplex)->setEnabled(true);
            m_host->setEnabled(rule.IsNetworkSimple());
            m_host->setText(rule.IsNetworkSimple() ? QString::fromLocal8Bit(rule.GetHostName().c_str()) : QString());
        } else {
            m_host->clear();
            m_host->setEnabled(false);
            SetChecked(Control(ids::kNetworkSimple), false);
            SetChecked(Control(ids::kNetworkComplex), false);
            Control(ids::kNetworkSimple)->setEnabled(false);
            Control(ids::kNetworkComplex)->setEnabled(false);
        }
    }
    {
        const QSignalBlocker quiet(m_ruleName);
        m_ruleName->setText(QString::fromLocal8Bit(rule.GetName().c_str()));
    }
    const CTransitionRule::Responses& responses = rule.GetResponses();
    for (int i = 0; i < kResponseCount; ++i) {
        QComboBox* combo = m_responses[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(combo);
        combo->setEditText(QString::fromLocal8Bit(ResponseTexts(responses, i)->c_str()));
    }
    SetChecked(Control(ids::kIf), rule.HasIfResponse());
    SetChecked(Control(ids::kElse), rule.HasElseResponse());
    SetChecked(Control(ids::kImmediate), rule.HasImmediateResponse());
    SetChecked(Control(ids::kTriggerRead), rule.OnEventRead());
    SetChecked(Control(ids::kTriggerPlay), rule.OnEventPlay());
    SetChecked(Control(ids::kTriggerEvent), rule.OnEventEvent());
    SetChecked(Control(ids::kTriggerUpdate), rule.OnEventUpdate());
    SetChecked(Control(ids::kTriggerNetwork), rule.OnEventNetwork());
    if (rule.OnEventNetwork()) {
        SetChecked(Control(ids::kNetworkSimple), rule.IsNetworkSimple());
        SetChecked(Control(ids::kNetworkComplex), rule.IsNetworkComplex());
    }
    SetChecked(Control(ids::kAllFrameBuffers), rule.EvalOnAllFB());
    SetChecked(Control(ids::kStopOnResponse), rule.StopOnResponse());
    const bool ifOn = rule.HasIfResponse() && readOrPlay;
    const bool elseOn = rule.HasElseResponse() && readOrPlay;
    const bool immediateOn = rule.HasImmediateResponse() && eventOrUpdate;
    for (int i = 0; i < kResponseCount; ++i) {
        const int32_t id = kResponseIds[i];
        const bool isIf = id == ids::kUpdateIn || id == ids::kUpdateOut || id == ids::kEffectIn || id == ids::kEffectOut;
        const bool isImmediate = id == ids::kImmediateIn || id == ids::kImmediateOut;
        m_responses[static_cast<std::size_t>(i)]->setEnabled(isImmediate ? immediateOn : (isIf ? ifOn : elseOn));
    }
    const bool severalRules = m_manager && m_manager->GetRuleCount() >= 2;
    Control(ids::kRuleUp)->setEnabled(severalRules);
    Control(ids::kRuleDown)->setEnabled(severalRules);
    const bool conditionSelected = m_selectedCondition >= 0 && rule.GetConditionAt(m_selectedCondition);
    Control(ids::kDuplicateCondition)->setEnabled(conditionSelected);
    Control(ids::kRemoveCondition)->setEnabled(conditionSelected);
    const bool severalConditions = rule.GetConditionCount() >= 2;
    Control(ids::kConditionUp)->setEnabled(severalConditions);
    Control(ids::kConditionDown)->setEnabled(severalConditions);
    if (QListWidgetItem* item = m_rules->currentItem()) {
        const QSignalBlocker quiet(m_rules);
        item->setCheckState(rule.IsEnabled() ? Qt::Checked : Qt::Unchecked);
    }
}

void CConditionalTransitionDlg::ClearRuleControls()
{
    for (QLineEdit* edit : {m_ruleName, m_host}) {
        const QSignalBlocker quiet(edit);
        edit->clear();
        edit->setEnabled(false);
    }
    for (QComboBox* combo : m_responses) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        combo->setEnabled(false);
    }
    {
        const QSignalBlocker quiet(m_conditionType);
        m_conditionType->setCurrentIndex(-1);
        m_conditionType->setEnabled(false);
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (!m_conditionArea->isAncestorOf(button)) {
            if (button->isCheckable()) {
                SetChecked(button, false);
            }
            button->setEnabled(false);
        }
    }
    for (const int32_t id : {ids::kAddRule, ids::kClose, ids::kSave, ids::kLoad}) {
        Control(id)->setEnabled(id == ids::kAddRule || id == ids::kClose || rules::CanvasScene() != nullptr);
    }
}

void CConditionalTransitionDlg::Detach()
{
    if (m_shownPanel) {
        m_shownPanel->hide();
        m_shownPanel->SetCondition(nullptr);
        m_shownPanel = nullptr;
    }
    const QSignalBlocker quietRules(m_rules);
    const QSignalBlocker quietConditions(m_conditions);
    m_rules->clear();
    m_conditions->clear();
    m_manager = nullptr;
}

void CConditionalTransitionDlg::Refresh()
{
    if (m_shownPanel) {
        m_shownPanel->hide();
        m_shownPanel->SetCondition(nullptr);
        m_shownPanel = nullptr;
    }
    m_rules->clear();
    m_conditions->clear();
    CSceneGraph* scene = rules::CanvasScene();
    if (scene) {
        FillResponseCombos();
        // The modeless editor follows the canvas scene; the modal one keeps
        // the manager it was given.
        if (!isModal() || !m_manager) {
            m_manager = dynamic_cast<CTransitionRulesMgr*>(&scene->GetTransitionRules());
        }
        if (m_manager && m_manager->GetRuleCount() > 0) {
            const std::vector<int32_t> positions = m_manager->GetRulePositions();
            if (!m_manager->GetRuleAt(m_selectedRule)) {
                m_selectedRule = positions.front();
            }
            FillRuleList();
            OnRuleSelectionChanged();
            return;
        }
        m_selectedRule = -1;
    }
    ShowControls();
}

} // namespace orvia::ui
