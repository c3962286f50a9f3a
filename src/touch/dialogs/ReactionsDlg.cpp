#include "touch/dialogs/ReactionsDlg.h"

#include "automation/ports/HotSpots.h"
#include "scene/ports/MacroRecording.h"
#include "touch/dialogs/ActivationReactionDlg.h"
#include "touch/dialogs/MacroReactionDlg.h"
#include "transitions/reactions/Reaction.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/ConditionalTransitions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace orvia::touch {

namespace {

constexpr int32_t kReactionKindCount = 3;

QPushButton* ReactionsDlgButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CReactionsDlg::CReactionsDlg(automation::IHotSpot& hotSpot, QString hotSpotStatement, CSceneGraph* scene,
                             QWidget* parent)
    : QDialog(parent), m_hotSpot(hotSpot), m_statement(std::move(hotSpotStatement)), m_scene(scene)
{
    setObjectName(QStringLiteral("ReactionsDialog"));
    setWindowTitle(QStringLiteral("Reactions"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Reaction Type"), this), 0, 0);
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QStringLiteral("ReactionType"));
    for (int32_t kind = 0; kind < kReactionKindCount; ++kind)
        m_kinds->addItem(QString::fromLatin1(ReactionTypeName(kind)), kind);
    m_kinds->setCurrentIndex(-1);
    grid->addWidget(m_kinds, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Reactions"), this), 2, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Reactions"));
    grid->addWidget(m_list, 3, 0, 4, 1);
    QPushButton* add = ReactionsDlgButton(QStringLiteral("Add"), QStringLiteral("Add"), this);
    QPushButton* edit = ReactionsDlgButton(QStringLiteral("Edit"), QStringLiteral("Edit"), this);
    QPushButton* remove = ReactionsDlgButton(QStringLiteral("Remove"), QStringLiteral("Remove"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    grid->addWidget(add, 3, 1);
    grid->addWidget(edit, 4, 1);
    grid->addWidget(remove, 5, 1);
    grid->addWidget(ok, 7, 1);
    connect(add, &QPushButton::clicked, this, [this] { AddChosen(); });
    connect(edit, &QPushButton::clicked, this, [this] { EditSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    Fill();
}

void CReactionsDlg::Record(const QString& statement) const
{
    if (!m_statement.isEmpty())
        RecordMacroLine(statement);
}

void CReactionsDlg::Fill()
{
    m_list->clear();
    const int32_t count = m_hotSpot.ReactionCount();
    for (int32_t i = 0; i < count; ++i) {
        const automation::IReaction* reaction = m_hotSpot.GetReaction(i);
        if (!reaction)
            continue;
        m_list->addItem(QStringLiteral("Rxn %1, %2").arg(i).arg(QString::fromLatin1(ReactionTypeName(reaction->Kind()))));
    }
    m_list->setCurrentRow(m_current);
}

int32_t CReactionsDlg::AddChosen()
{
    if (m_kinds->currentIndex() < 0)
        return -1;
    const int32_t kind = m_kinds->currentData().toInt();
    Record(m_statement + QStringLiteral(".AddReaction(%1)").arg(kind));
    const int32_t position = m_hotSpot.AddNewReaction(kind);
    if (position < 0)
        return -1;
    m_current = position;
    Fill();
    Edit(position);
    return position;
}

void CReactionsDlg::RemoveSelected()
{
    const int32_t row = m_list->currentRow();
    if (row < 0)
        return;
    Record(m_statement + QStringLiteral(".RemoveReaction(%1)").arg(row));
    m_current = m_hotSpot.RemoveReaction(row);
    Fill();
}

void CReactionsDlg::EditSelected()
{
    const int32_t row = m_list->currentRow();
    if (row >= 0)
        Edit(row);
}

void CReactionsDlg::Edit(int32_t position)
{
    automation::IReaction* reaction = m_hotSpot.GetReaction(position);
    if (!reaction)
        return;
    m_current = position;
    Record(QStringLiteral("With %1.GetReaction(%2)\r\n").arg(m_statement).arg(position));
    if (auto* rules = dynamic_cast<automation::IRulesReaction*>(reaction)) {
        // The rules editor's modal form: trigger editing off, and no script
        // lines of its own inside this block.
        ui::IConditionalTransitions* editors = Service<ui::IConditionalTransitions>();
        if (CTransitionRulesMgr* manager = rules->GetRules(); manager && editors)
            editors->EditReactionRules(*manager, this);
    } else if (auto* activation = dynamic_cast<automation::IActivationReaction*>(reaction)) {
        CActivationReactionDlg editor(*activation, m_scene, !m_statement.isEmpty(), this);
        editor.exec();
    } else if (auto* macro = dynamic_cast<automation::IMacroReaction*>(reaction)) {
        CMacroReactionDlg editor(*macro, !m_statement.isEmpty(), this);
        editor.exec();
    }
    // Only a block that was opened is closed: a lone "End With" would break
    // the recorded script.
    Record(QStringLiteral("\r\nEnd With\r\n"));
}

} // namespace orvia::touch
