// The editor's handlers: selections, the rule and condition buttons, the
// trigger and response controls, and the tests.

#include "ui/transitiondialogs/ConditionalTransitionDlg.h"

#include "scene/graph/SceneGraph.h"
#include "transitions/TransitionCondition.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "ui/transitiondialogs/ConditionalTransitionIds.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"
#include "ui/transitiondialogs/TestResultsDlg.h"
#include "ui/transitiondialogs/TransitionConditionContentDlg.h"
#include "ui/transitiondialogs/TransitionConditionNameDlg.h"
#include "ui/transitiondialogs/TransitionConditionNumTemplatesDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

namespace ids = orvia::ui::rules::ids;

bool IsRuleButtonOn(QWidget* control)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    return button && button->isChecked();
}

std::string TrimmedText(const QString& text)
{
    return text.trimmed().toLocal8Bit().toStdString();
}

} // namespace

namespace orvia::ui {

void CConditionalTransitionDlg::Connect()
{
    const auto onClick = [this](int32_t id, auto handler) {
        connect(qobject_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, handler);
    };
    onClick(ids::kAddRule, [this] { OnAddRule(); });
    onClick(ids::kDuplicateRule, [this] { OnDuplicateRule(); });
    onClick(ids::kRemoveRule, [this] { OnRemoveRule(); });
    onClick(ids::kRuleUp, [this] { OnMoveRule(-1); });
    onClick(ids::kRuleDown, [this] { OnMoveRule(1); });
    onClick(ids::kTestRule, [this] { OnTestRule(); });
    onClick(ids::kTestAll, [this] { OnTestAllRules(); });
    onClick(ids::kAddCondition, [this] { OnAddCondition(); });
    onClick(ids::kDuplicateCondition, [this] { OnDuplicateCondition(); });
    onClick(ids::kRemoveCondition, [this] { OnRemoveCondition(); });
    onClick(ids::kConditionUp, [this] { OnMoveCondition(-1); });
    onClick(ids::kConditionDown, [this] { OnMoveCondition(1); });
    onClick(ids::kSave, [this] { OnSave(); });
    onClick(ids::kLoad, [this] { OnLoad(); });
    onClick(ids::kClose, [this] { OnCloseButton(); });
    for (const int32_t id : {ids::kTriggerUpdate, ids::kTriggerEvent, ids::kTriggerRead, ids::kTriggerPlay,
                             ids::kTriggerNetwork}) {
        onClick(id, [this, id] { SetTrigger(id, IsRuleButtonOn(Control(id))); });
    }
    onClick(ids::kNetworkSimple, [this] {
        if (CTransitionRule* rule = Rule()) {
            rule->SetNetworkSimple(IsRuleButtonOn(Control(ids::kNetworkSimple)));
        }
        Commit();
        ShowControls();
    });
    onClick(ids::kNetworkComplex, [this] {
        if (CTransitionRule* rule = Rule()) {
            rule->SetNetworkComplex(IsRuleButtonOn(Control(ids::kNetworkComplex)));
        }
        Commit();
        ShowControls();
    });
    for (const int32_t id : {ids::kIf, ids::kElse, ids::kImmediate, ids::kAllFrameBuffers, ids::kStopOnResponse}) {
        onClick(id, [this] {
            Commit();
            ShowControls();
        });
    }
    connect(m_rules, &QListWidget::currentItemChanged, this, [this] { OnRuleSelectionChanged(); });
    connect(m_rules, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnRuleChecked(item); });
    connect(m_conditions, &QListWidget::currentItemChanged, this, [this] {
        OnConditionSelectionChanged();
        ShowControls();
    });
    for (QLineEdit* edit : {m_ruleName, m_host}) {
        edit->installEventFilter(this);
    }
    for (QComboBox* combo : m_responses) {
        combo->installEventFilter(this);
        if (combo->lineEdit()) {
            combo->lineEdit()->installEventFilter(this);
        }
        connect(combo, &QComboBox::activated, this, [this] { Commit(); });
    }
}

bool CConditionalTransitionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut) {
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_ruleName || watched == m_host) {
        Commit();
        FillRuleList();
        ShowControls();
    } else {
        Commit();
    }
    return QDialog::eventFilter(watched, event);
}

void CConditionalTransitionDlg::OnRuleSelectionChanged()
{
    if (QListWidgetItem* item = m_rules->currentItem()) {
        m_selectedRule = item->data(Qt::UserRole).toInt();
    }
    if (const CTransitionRule* rule = Rule(); rule && rule->GetConditionCount() > 0) {
        if (!rule->GetConditionAt(m_selectedCondition)) {
            m_selectedCondition = rule->GetConditionPositions().front();
        }
    }
    ShowControls();
}

void CConditionalTransitionDlg::OnRuleChecked(QListWidgetItem* item)
{
    if (!item || !m_manager) {
        return;
    }
    if (m_rules->currentItem() != item) {
        const QSignalBlocker quiet(m_rules);
        m_rules->setCurrentItem(item);
        m_selectedRule = item->data(Qt::UserRole).toInt();
    }
    if (CTransitionRule* rule = Rule()) {
        rule->SetEnabled(item->checkState() == Qt::Checked);
    }
    Commit();
    ShowControls();
}

void CConditionalTransitionDlg::OnConditionSelectionChanged()
{
    if (QListWidgetItem* item = m_conditions->currentItem()) {
        m_selectedCondition = item->data(Qt::UserRole).toInt();
    }
    if (m_shownPanel) {
        m_shownPanel->hide();
        m_shownPanel = nullptr;
    }
    const CTransitionRule* rule = Rule();
    CTransitionCondition* condition = rule ? rule->GetConditionAt(m_selectedCondition) : nullptr;
    if (!condition) {
        return;
    }
    switch (condition->GetKind()) {
    case CTransitionCondition::kKindContent: m_shownPanel = m_contentPanel; break;
    case CTransitionCondition::kKindNumTemplates: m_shownPanel = m_countPanel; break;
    case CTransitionCondition::kKindName: m_shownPanel = m_namePanel; break;
    default: return;
    }
    m_shownPanel->SetCondition(condition);
    m_shownPanel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_shownPanel->show();
    m_shownPanel->Refresh();
}

void CConditionalTransitionDlg::Commit()
{
    CTransitionRule* rule = Rule();
    if (!rule || !rules::CanvasScene()) {
        return;
    }
    const auto text = [this](int index) {
        return TrimmedText(m_responses[static_cast<std::size_t>(index)]->currentText());
    };
    rule->SetUpdateResponses(text(0), text(1), text(2), text(3));
    rule->SetEffectResponses(text(4), text(5), text(6), text(7));
    rule->SetImmediateResponses(text(8), text(9));
    rule->SetName(TrimmedText(m_ruleName->text()));
    rule->SetHasIfResponse(IsRuleButtonOn(Control(ids::kIf)));
    rule->SetHasElseResponse(IsRuleButtonOn(Control(ids::kElse)));
    rule->SetHasImmediateResponse(IsRuleButtonOn(Control(ids::kImmediate)));
    rule->SetOnEventRead(IsRuleButtonOn(Control(ids::kTriggerRead)));
    rule->ApplyNetworkLimits();
    rule->SetOnEventPlay(IsRuleButtonOn(Control(ids::kTriggerPlay)));
    rule->ApplyNetworkLimits();
    rule->SetOnEventEvent(IsRuleButtonOn(Control(ids::kTriggerEvent)));
    rule->ApplyNetworkLimits();
    rule->SetOnEventUpdate(IsRuleButtonOn(Control(ids::kTriggerUpdate)));
    rule->ApplyNetworkLimits();
    rule->SetOnEventNetwork(IsRuleButtonOn(Control(ids::kTriggerNetwork)));
    rule->ApplyNetworkLimits();
    rule->SetEvalOnAllFB(IsRuleButtonOn(Control(ids::kAllFrameBuffers)));
    rule->SetStopOnResponse(IsRuleButtonOn(Control(ids::kStopOnResponse)));
    if (QListWidgetItem* item = m_rules->currentItem()) {
        rule->SetEnabled(item->checkState() == Qt::Checked);
    }
    rule->SetHostName(TrimmedText(m_host->text()));
    const bool complex = IsRuleButtonOn(Control(ids::kNetworkComplex));
    rule->SetNetworkSimple(!complex);
    rule->SetNetworkComplex(complex);
    rule->ApplyNetworkLimits();
}

void CConditionalTransitionDlg::SetTrigger(int32_t id, bool on)
{
    CTransitionRule* rule = Rule();
    if (!rule) {
        return;
    }
    switch (id) {
    case ids::kTriggerUpdate: rule->SetOnEventUpdate(on); break;
    case ids::kTriggerEvent: rule->SetOnEventEvent(on); break;
    case ids::kTriggerRead: rule->SetOnEventRead(on); break;
    case ids::kTriggerPlay: rule->SetOnEventPlay(on); break;
    default: rule->SetOnEventNetwork(on); break;
    }
    rule->ApplyNetworkLimits();
    Commit();
    ShowControls();
}

bool CConditionalTransitionDlg::TakeManager()
{
    if (!m_manager) {
        if (CSceneGraph* scene = rules::CanvasScene()) {
            m_manager = dynamic_cast<CTransitionRulesMgr*>(&scene->GetTransitionRules());
        }
    }
    return m_manager != nullptr;
}

void CConditionalTransitionDlg::OnAddRule()
{
    if (!TakeManager()) {
        return;
    }
    m_selectedRule = m_manager->AddEmptyRule(m_selectedRule, false);
    FillRuleList();
    ShowControls();
}

void CConditionalTransitionDlg::OnDuplicateRule()
{
    const CTransitionRule* rule = TakeManager() ? Rule() : nullptr;
    if (!rule) {
        return;
    }
    m_selectedRule = m_manager->InsertRule(std::make_unique<CTransitionRule>(*rule), m_selectedRule, false);
    m_selectedCondition = 0;
    FillRuleList();
    ShowControls();
}

void CConditionalTransitionDlg::OnRemoveRule()
{
    if (!TakeManager()) {
        return;
    }
    const int32_t position = m_manager->RemoveRuleAt(m_selectedRule, false);
    if (position != -1) {
        m_selectedRule = m_manager->GetRuleCount() == 0 ? -1 : position;
    }
    FillRuleList();
    const CTransitionRule* rule = Rule();
    if (!rule || !rule->GetConditionAt(m_selectedCondition)) {
        m_selectedCondition = 0;
    }
    ShowControls();
}

void CConditionalTransitionDlg::OnMoveRule(int32_t step)
{
    if (!TakeManager()) {
        return;
    }
    if (const int32_t position = m_manager->SwapRules(m_selectedRule, step); position != -1) {
        m_selectedRule = position;
    }
    FillRuleList();
    ShowControls();
}

void CConditionalTransitionDlg::OnTestRule()
{
    if (!TakeManager()) {
        return;
    }
    std::string report;
    m_manager->TestRule(report, m_selectedRule);
    RunTestReport(report);
}

void CConditionalTransitionDlg::OnTestAllRules()
{
    if (!TakeManager()) {
        return;
    }
    std::string report;
    m_manager->TestAllRules(report);
    RunTestReport(report);
}

void CConditionalTransitionDlg::RunTestReport(const std::string& report)
{
    CTestResultsDlg results(QString::fromLocal8Bit(report.c_str()), this);
    results.exec();
}

void CConditionalTransitionDlg::OnAddCondition()
{
    CTransitionRule* rule = TakeManager() ? Rule() : nullptr;
    if (!rule) {
        return;
    }
    const int32_t kind = m_conditionType->currentIndex();
    if (const int32_t position = rule->AddEmptyCondition(kind, m_selectedCondition, false); position != -1) {
        m_selectedCondition = position;
    }
    ShowControls();
}

void CConditionalTransitionDlg::OnDuplicateCondition()
{
    CTransitionRule* rule = TakeManager() ? Rule() : nullptr;
    const CTransitionCondition* condition = rule ? rule->GetConditionAt(m_selectedCondition) : nullptr;
    if (!condition) {
        return;
    }
    if (const int32_t position = rule->InsertCondition(CloneCondition(condition), m_selectedCondition, false);
        position != -1) {
        m_selectedCondition = position;
    }
    ShowControls();
}

void CConditionalTransitionDlg::OnRemoveCondition()
{
    CTransitionRule* rule = TakeManager() ? Rule() : nullptr;
    if (!rule) {
        return;
    }
    if (m_shownPanel) {
        m_shownPanel->SetCondition(nullptr);
    }
    if (const int32_t position = rule->RemoveConditionAt(m_selectedCondition, false); position != -1) {
        m_selectedCondition = position;
    }
    ShowControls();
}

void CConditionalTransitionDlg::OnMoveCondition(int32_t step)
{
    CTransitionRule* rule = TakeManager() ? Rule() : nullptr;
    if (!rule) {
        return;
    }
    if (const int32_t position = rule->SwapConditions(m_selectedCondition, step); position != -1) {
        m_selectedCondition = position;
    }
    ShowControls();
}

} // namespace orvia::ui
