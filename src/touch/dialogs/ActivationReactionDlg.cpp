#include "touch/dialogs/ActivationReactionDlg.h"

#include "automation/ports/HotSpots.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::touch {

namespace {

QListWidget* ActivationList(const QString& title, const QString& name, QGridLayout* grid, int column, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    auto* list = new QListWidget(group);
    list->setObjectName(name);
    layout->addWidget(list);
    grid->addWidget(group, 0, column);
    return list;
}

} // namespace

CActivationReactionDlg::CActivationReactionDlg(automation::IActivationReaction& reaction, CSceneGraph* scene,
                                               bool record, QWidget* parent)
    : QDialog(parent), m_reaction(reaction), m_scene(scene), m_record(record)
{
    setObjectName(QStringLiteral("ActivationsDialog"));
    setWindowTitle(QStringLiteral("Activations"));
    auto* grid = new QGridLayout(this);
    m_available = ActivationList(QStringLiteral("Available Transitions"), QStringLiteral("Available"), grid, 0, this);
    m_available->setSortingEnabled(true);
    m_held = ActivationList(QStringLiteral("Transitions to Activate"), QStringLiteral("ToActivate"), grid, 2, this);
    m_move = new QPushButton(QString::fromLatin1(kAddCaption), this);
    m_move->setObjectName(QStringLiteral("Move"));
    m_move->setAutoDefault(false);
    grid->addWidget(m_move, 0, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    grid->addWidget(close, 1, 2);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_move, &QPushButton::clicked, this, [this] { OnMove(); });
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] { OnAvailableChosen(); });
    connect(m_held, &QListWidget::itemSelectionChanged, this, [this] { OnHeldChosen(); });
    Fill();
    m_move->hide();
}

void CActivationReactionDlg::Fill()
{
    const QSignalBlocker availableQuiet(m_available);
    const QSignalBlocker heldQuiet(m_held);
    m_held->clear();
    const QStringList held = m_reaction.Transitions();
    m_held->addItems(held);
    if (!m_scene)
        return;
    m_available->clear();
    QString name;
    while (m_scene->GetNextTransformName(name, nullptr))
        m_available->addItem(name);
    // A held name hides the first available name that begins with it.
    for (const QString& taken : held) {
        for (int row = 0; row < m_available->count(); ++row) {
            if (m_available->item(row)->text().startsWith(taken, Qt::CaseInsensitive)) {
                delete m_available->takeItem(row);
                break;
            }
        }
    }
}

void CActivationReactionDlg::OnAvailableChosen()
{
    m_move->setText(QString::fromLatin1(kAddCaption));
    m_move->setVisible(m_available->count() > 0);
}

void CActivationReactionDlg::OnHeldChosen()
{
    m_move->setText(QString::fromLatin1(kRemoveCaption));
    m_move->setVisible(m_held->count() > 0);
}

void CActivationReactionDlg::OnMove()
{
    const bool adding = m_move->text() == QLatin1String(kAddCaption);
    if (!adding && m_move->text() != QLatin1String(kRemoveCaption))
        return;
    QListWidget* from = adding ? m_available : m_held;
    const int row = from->currentRow();
    if (row < 0 || !from->currentItem() || !from->currentItem()->isSelected())
        return;
    const QString name = from->currentItem()->text();
    if (m_record)
        RecordMacroLine(QStringLiteral("     .%1 %2").arg(adding ? QStringLiteral("Add") : QStringLiteral("Remove"),
                                                         VBScriptString(name)));
    if (adding)
        m_reaction.Add(name);
    else
        m_reaction.Remove(name);
    Fill();
    if (from->count() > 0) {
        m_move->setText(QString::fromLatin1(adding ? kAddCaption : kRemoveCaption));
        m_move->show();
        from->setCurrentRow(std::min(row, from->count() - 1));
    }
}

} // namespace orvia::touch
