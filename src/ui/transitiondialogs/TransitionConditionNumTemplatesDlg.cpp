#include "ui/transitiondialogs/TransitionConditionNumTemplatesDlg.h"

#include "transitions/ConditionFields.h"
#include "transitions/TransitionConditionNumTemplates.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

enum CountControl : int32_t
{
    kCountInternal = 5543,
    kCountExternal = 5544,
    kCountCompare = 5545,
    kCountTemplates = 5546,
    kCountMatchTo = 5542,
    kCountHost = 4295,
    kCountHostLabel = 4296,
};

constexpr orvia::ui::CTransitionConditionDlg::ControlTip kCountTips[] = {
    {kCountInternal, "Number of filled templates to look for in the internal scene. On event/template update incoming "
                     "scene is self"},
    {kCountExternal, "Number of filled templates to look for in the outgoing scene. On event/template update external "
                     "scene is each other scene on output"},
    {kCountCompare, "A list of matching operators"},
    {kCountTemplates, "A list of templates to select names from"},
    {kCountMatchTo, "Match to text to specify which templates/group of templates to count by node name"},
};

} // namespace

namespace orvia::ui {

CTransitionConditionNumTemplatesDlg::CTransitionConditionNumTemplatesDlg(QWidget* editor)
    : CTransitionConditionDlg(kResourceId, editor)
{
    auto* grid = new QGridLayout(this);
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    grid->addWidget(new QLabel(QStringLiteral("Internal Scene Count"), this), 0, 0);
    m_internalCount = new QLineEdit(this);
    Name(m_internalCount, kCountInternal);
    m_internalCount->setValidator(digits);
    grid->addWidget(m_internalCount, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("External Scene Count"), this), 0, 1);
    m_externalCount = new QLineEdit(this);
    Name(m_externalCount, kCountExternal);
    m_externalCount->setValidator(digits);
    grid->addWidget(m_externalCount, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text Compare Function"), this), 2, 0);
    m_compare = new QComboBox(this);
    Name(m_compare, kCountCompare);
    grid->addWidget(m_compare, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Name Match Portion"), this), 4, 0);
    m_matchTo = new QLineEdit(this);
    Name(m_matchTo, kCountMatchTo);
    grid->addWidget(m_matchTo, 5, 0);
    auto* listLabel = new QLabel(QStringLiteral("Template List"), this);
    listLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(listLabel, 2, 1);
    m_templates = new QListWidget(this);
    Name(m_templates, kCountTemplates);
    grid->addWidget(m_templates, 3, 1, 3, 1);
    m_hostLabel = new QLabel(QStringLiteral("Host"), this);
    Name(m_hostLabel, kCountHostLabel);
    m_host = new QLineEdit(this);
    Name(m_host, kCountHost);
    grid->addWidget(m_hostLabel, 6, 0);
    grid->addWidget(m_host, 6, 1);

    connect(m_templates, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && rules::NodeOfItem(*item)) {
            const QSignalBlocker quiet(m_matchTo);
            m_matchTo->setText(item->text());
        }
        StorePage();
    });
    connect(m_compare, &QComboBox::currentIndexChanged, this, [this] {
        StorePage();
        Refresh();
    });
    for (QLineEdit* edit : {m_matchTo, m_internalCount, m_externalCount, m_host}) {
        CommitOnFocusLoss(edit);
    }
    WatchKeys();
    CreatePageToolTips();
}

const CTransitionConditionDlg::ControlTip* CTransitionConditionNumTemplatesDlg::Tips(int32_t* count) const
{
    *count = static_cast<int32_t>(std::size(kCountTips));
    return kCountTips;
}

CTransitionConditionNumTemplates* CTransitionConditionNumTemplatesDlg::Counts() const
{
    CTransitionCondition* condition = Condition();
    return condition && condition->GetKind() == CTransitionCondition::kKindNumTemplates
               ? static_cast<CTransitionConditionNumTemplates*>(condition)
               : nullptr;
}

void CTransitionConditionNumTemplatesDlg::FillComboBoxes()
{
    const QSignalBlocker quiet(m_compare);
    m_compare->clear();
    for (int32_t kind = 0; kind < orvia::conditions::kMatchKindCount; ++kind) {
        m_compare->addItem(QString::fromUtf8(orvia::conditions::GetMatchKindName(kind)));
    }
}

int32_t CTransitionConditionNumTemplatesDlg::CountOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+'))) {
        ++end;
    }
    while (end < trimmed.size() && trimmed[end].isDigit()) {
        ++end;
    }
    bool ok = false;
    const int32_t value = trimmed.left(end).toInt(&ok);
    return ok ? value : 0;
}

void CTransitionConditionNumTemplatesDlg::LoadPage()
{
    CTransitionConditionNumTemplates* counts = Counts();
    if (!counts) {
        return;
    }
    {
        const QSignalBlocker quietInternal(m_internalCount);
        const QSignalBlocker quietExternal(m_externalCount);
        const QSignalBlocker quietMatch(m_matchTo);
        m_internalCount->setText(QString::number(counts->GetInternalCount()));
        m_externalCount->setText(QString::number(counts->GetExternalCount()));
        m_matchTo->setText(QString::fromLocal8Bit(counts->GetMatchTo().c_str()));
    }
    m_internalCount->setEnabled(
        orvia::conditions::IsFieldEnabled(*counts, orvia::conditions::ConditionField::InternalCount));
    SelectComboIndex(m_compare, counts->GetCompareFunctionType());
    if (CSceneGraph* scene = rules::CanvasScene()) {
        const QSignalBlocker quiet(m_templates);
        m_templates->clear();
        rules::AddTemplateItems(*m_templates, *scene, false);
        rules::SelectMatchingListItems(QString::fromLocal8Bit(counts->GetMatchTo().c_str()), *m_templates);
    }
    {
        const QSignalBlocker quiet(m_host);
        m_host->setText(QString::fromLocal8Bit(counts->GetHostName().c_str()));
    }
    const bool showHost = orvia::conditions::IsFieldEnabled(*counts, orvia::conditions::ConditionField::Host);
    SetShown(m_host, showHost);
    SetShown(m_hostLabel, showHost);
}

void CTransitionConditionNumTemplatesDlg::StorePage()
{
    CTransitionConditionNumTemplates* counts = Counts();
    if (!counts) {
        return;
    }
    counts->SetInternalCount(CountOf(m_internalCount->text()));
    counts->SetExternalCount(CountOf(m_externalCount->text()));
    counts->SetMatchTo(m_matchTo->text().trimmed().toLocal8Bit().toStdString());
    counts->SetCompareFunctionType(m_compare->currentIndex());
    counts->SetHostName(m_host->text().toLocal8Bit().toStdString());
}

} // namespace orvia::ui
