#include "ui/transitiondialogs/TransitionConditionNameDlg.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "transitions/ConditionFields.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/rules/TransitionRule.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

enum NameControl : int32_t
{
    kNameNamesLabel = 5517,
    kNameNames = 5515,
    kNameCandidates = 5516,
    kNameListLabel = 5518,
    kNameCompare = 5520,
    kNameCheckType = 5519,
    kNameInternal = 5669,
    kNameExternal = 5670,
    kNameAnything = 5671,
    kNameNothing = 5672,
    kNameHost = 4297,
    kNameHostLabel = 4298,
    kNameScenesGroup = 5523,
};

constexpr int32_t kNameType3DCharacter = 1;

constexpr orvia::ui::CTransitionConditionDlg::ControlTip kNameTips[] = {
    {kNameNames, "Names of the candidates to check for"},
    {kNameCandidates, "A list of candidates for the specified operation type"},
    {kNameCompare, "A list of matching operators"},
    {kNameCheckType, "A list of the different types of candidates that can be matched"},
    {kNameInternal, "The condition evaluates on the internal scene.  For events/template update this is always itself"},
    {kNameExternal, "The condition evaluates on the external scene. For events/template update this is always the other "
                    "scenes on output"},
    {kNameAnything, "Matches any text with one or more characters"},
    {kNameNothing, "Matches text if it has zero characters"},
};

bool ChecksNodes(int32_t type)
{
    return type == CTransitionConditionName::kCheckNodeName || type == CTransitionConditionName::kCheckTemplateName;
}

} // namespace

namespace orvia::ui {

CTransitionConditionNameDlg::CTransitionConditionNameDlg(QWidget* editor)
    : CTransitionConditionDlg(kResourceId, editor)
{
    auto* grid = new QGridLayout(this);
    m_namesLabel = new QLabel(QStringLiteral("Transition Name"), this);
    Name(m_namesLabel, kNameNamesLabel);
    m_namesLabel->setAlignment(Qt::AlignCenter);
    m_names = new QPlainTextEdit(this);
    Name(m_names, kNameNames);
    m_listLabel = new QLabel(QStringLiteral("Transitions"), this);
    Name(m_listLabel, kNameListLabel);
    m_listLabel->setAlignment(Qt::AlignCenter);
    m_candidates = new QListWidget(this);
    Name(m_candidates, kNameCandidates);
    m_candidates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_namesLabel, 0, 0);
    grid->addWidget(m_listLabel, 0, 1);
    grid->addWidget(m_names, 1, 0);
    grid->addWidget(m_candidates, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("Comparison Type"), this), 2, 0);
    m_checkType = new QComboBox(this);
    Name(m_checkType, kNameCheckType);
    grid->addWidget(m_checkType, 3, 0);

    auto* scenes = new QGroupBox(QStringLiteral("Scenes to Check"), this);
    m_scenesGroup = scenes;
    Name(scenes, kNameScenesGroup);
    auto* scenesLayout = new QVBoxLayout(scenes);
    m_internal = new QCheckBox(QStringLiteral("Internal"), scenes);
    Name(m_internal, kNameInternal);
    m_external = new QCheckBox(QStringLiteral("External"), scenes);
    Name(m_external, kNameExternal);
    scenesLayout->addWidget(m_internal);
    scenesLayout->addWidget(m_external);
    auto* compare = new QGroupBox(QStringLiteral("Text Compare Function"), this);
    auto* compareLayout = new QVBoxLayout(compare);
    m_anything = new QCheckBox(QStringLiteral("Anything"), compare);
    Name(m_anything, kNameAnything);
    m_nothing = new QCheckBox(QStringLiteral("Nothing"), compare);
    Name(m_nothing, kNameNothing);
    m_compare = new QComboBox(compare);
    Name(m_compare, kNameCompare);
    compareLayout->addWidget(m_anything);
    compareLayout->addWidget(m_nothing);
    compareLayout->addWidget(m_compare);
    grid->addWidget(scenes, 4, 0);
    grid->addWidget(compare, 4, 1);
    m_hostLabel = new QLabel(QStringLiteral("Host"), this);
    Name(m_hostLabel, kNameHostLabel);
    m_host = new QLineEdit(this);
    Name(m_host, kNameHost);
    grid->addWidget(m_hostLabel, 5, 0);
    grid->addWidget(m_host, 5, 1);

    connect(m_candidates, &QListWidget::itemSelectionChanged, this, [this] { OnCandidatesSelected(); });
    connect(m_compare, &QComboBox::currentIndexChanged, this, [this] {
        StorePage();
        Refresh();
    });
    connect(m_checkType, &QComboBox::currentIndexChanged, this, [this] { OnCheckTypeChanged(); });
    for (QCheckBox* box : {m_internal, m_external, m_anything, m_nothing}) {
        connect(box, &QCheckBox::clicked, this, [this] { OnPageChanged(); });
    }
    CommitOnFocusLoss(m_names);
    CommitOnFocusLoss(m_host);
    WatchKeys();
    CreatePageToolTips();
}

const CTransitionConditionDlg::ControlTip* CTransitionConditionNameDlg::Tips(int32_t* count) const
{
    *count = static_cast<int32_t>(std::size(kNameTips));
    return kNameTips;
}

CTransitionConditionName* CTransitionConditionNameDlg::NameCondition() const
{
    CTransitionCondition* condition = Condition();
    return condition && condition->GetKind() == CTransitionCondition::kKindName
               ? static_cast<CTransitionConditionName*>(condition)
               : nullptr;
}

void CTransitionConditionNameDlg::FillComboBoxes()
{
    const QSignalBlocker quietTypes(m_checkType);
    const QSignalBlocker quietCompare(m_compare);
    m_checkType->clear();
    for (int32_t type = 0; type < orvia::conditions::kCheckTypeCount; ++type) {
        m_checkType->addItem(QString::fromUtf8(orvia::conditions::GetCheckTypeName(type)));
    }
    m_compare->clear();
    for (int32_t kind = 0; kind < orvia::conditions::kMatchKindCount; ++kind) {
        m_compare->addItem(QString::fromUtf8(orvia::conditions::GetMatchKindName(kind)));
    }
}

void CTransitionConditionNameDlg::UpdateNetworkControls()
{
    const CTransitionConditionName* name = NameCondition();
    const CTransitionRule* rule = name ? name->GetOwner() : nullptr;
    if (!rule) {
        return;
    }
    const bool shown = rule->OnEventNetwork() && rule->IsNetworkComplex();
    SetShown(m_host, shown);
    SetShown(m_hostLabel, shown);
}

void CTransitionConditionNameDlg::LoadPage()
{
    CTransitionConditionName* name = NameCondition();
    if (!name) {
        return;
    }
    const int32_t type = name->GetCheckType();
    SelectComboIndex(m_compare, name->GetCompareFunctionType());
    SelectComboIndex(m_checkType, type);
    SetCheck(m_internal, name->GetCheckScenesInternal());
    SetCheck(m_external, name->GetCheckScenesExternal());
    const bool nodes = ChecksNodes(type);
    m_internal->setEnabled(nodes);
    m_external->setEnabled(nodes);
    m_scenesGroup->setEnabled(nodes);
    if (!nodes) {
        // Shown as checked; the condition keeps its own value.
        SetCheck(m_external, true);
    }
    SetShown(m_internal, orvia::conditions::IsFieldEnabled(*name, orvia::conditions::ConditionField::NameInternal));
    SetCheck(m_anything, name->GetMatchAnything());
    SetCheck(m_nothing, name->GetMatchNothing());
    const bool listed = type == CTransitionConditionName::kCheckTransitionName || nodes;
    SetShown(m_candidates, listed);
    SetShown(m_listLabel, listed);
    FillCandidates(type);
    {
        const QSignalBlocker quiet(m_names);
        m_names->setPlainText(QString::fromLocal8Bit(name->GetNames().c_str()));
    }
    const bool free = !name->GetMatchAnything() && !name->GetMatchNothing();
    m_names->setEnabled(free);
    m_compare->setEnabled(free);
    m_candidates->setEnabled(free);
    {
        const QSignalBlocker quiet(m_host);
        m_host->setText(QString::fromLocal8Bit(name->GetHostName().c_str()));
    }
    SetShown(m_host, false);
    SetShown(m_hostLabel, false);
    UpdateNetworkControls();
}

void CTransitionConditionNameDlg::FillCandidates(int32_t checkType)
{
    switch (checkType) {
    case CTransitionConditionName::kCheckSceneName:
        m_namesLabel->setText(QStringLiteral("Scene Names"));
        m_candidates->clear();
        return;
    case CTransitionConditionName::kCheckSceneDescription:
        m_namesLabel->setText(QStringLiteral("Scene Description"));
        m_candidates->clear();
        return;
    case CTransitionConditionName::kCheckTransitionName:
        m_namesLabel->setText(QStringLiteral("Transition Names"));
        m_listLabel->setText(QStringLiteral("Transition List"));
        break;
    case CTransitionConditionName::kCheckNodeName:
        m_namesLabel->setText(QStringLiteral("Node Names"));
        m_listLabel->setText(QStringLiteral("Node List"));
        break;
    case CTransitionConditionName::kCheckTemplateName:
        m_namesLabel->setText(QStringLiteral("Template Names"));
        m_listLabel->setText(QStringLiteral("Template List"));
        break;
    default: return;
    }
    CSceneGraph* scene = rules::CanvasScene();
    if (!scene) {
        return;
    }
    const QSignalBlocker quiet(m_candidates);
    m_candidates->clear();
    if (checkType == CTransitionConditionName::kCheckTransitionName) {
        for (const QString& transition : rules::TransitionNames(*scene)) {
            rules::AddNodeItem(*m_candidates, transition, nullptr);
        }
    } else if (checkType == CTransitionConditionName::kCheckNodeName) {
        for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
             node = scene->GetNextNodeInTransform(node, nullptr)) {
            const CPrimitive* primitive = node->GetPrimitive();
            if (!primitive || primitive->GetTypeId() != kNameType3DCharacter) {
                rules::AddNodeItem(*m_candidates, node->GetNodeName(), node);
            }
        }
    } else {
        rules::AddTemplateItems(*m_candidates, *scene, true);
    }
    if (const CTransitionConditionName* name = NameCondition()) {
        rules::SelectAllMatchingListItems(QString::fromLocal8Bit(name->GetNames().c_str()), *m_candidates);
    }
}

void CTransitionConditionNameDlg::StorePage()
{
    CTransitionConditionName* name = NameCondition();
    if (!name) {
        return;
    }
    name->SetNames(m_names->toPlainText().trimmed().toLocal8Bit().toStdString());
    name->SetCompareFunctionType(m_compare->currentIndex());
    name->SetCheckType(m_checkType->currentIndex());
    name->SetCheckScenesInternal(m_internal->isChecked());
    name->SetCheckScenesExternal(m_external->isChecked());
    name->SetMatchAnything(m_anything->isChecked());
    name->SetMatchNothing(m_nothing->isChecked());
    name->SetHostName(m_host->text().toLocal8Bit().toStdString());
}

void CTransitionConditionNameDlg::OnCandidatesSelected()
{
    const int32_t type = m_checkType->currentIndex();
    {
        const QSignalBlocker quiet(m_names);
        m_names->setPlainText(rules::JoinSelectedItems(*m_candidates, [type](const QListWidgetItem& item) {
            if (type == CTransitionConditionName::kCheckTransitionName
                || type == CTransitionConditionName::kCheckTemplateName) {
                return item.text();
            }
            const CNode* node = rules::NodeOfItem(item);
            return type == CTransitionConditionName::kCheckNodeName && node ? node->GetNodeName() : QString();
        }));
    }
    StorePage();
}

void CTransitionConditionNameDlg::OnCheckTypeChanged()
{
    const int32_t type = m_checkType->currentIndex();
    // Scene names, active transitions and descriptions are those of the
    // scenes on output.
    if (!ChecksNodes(type) && NameCondition()) {
        SetCheck(m_internal, false);
        SetCheck(m_external, true);
    }
    StorePage();
    Refresh();
}

} // namespace orvia::ui
