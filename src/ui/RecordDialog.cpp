#include "ui/RecordDialog.h"

#include "platform/services/ServiceSlot.h"
#include "ui/ports/MacroChoices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int32_t kMessageWithOptions = 21;

} // namespace

const std::vector<std::pair<int32_t, QString>>& CRecordDialog::Targets()
{
    static const std::vector<std::pair<int32_t, QString>> targets = {
        {21, QStringLiteral("Message, &With Options")},
        {0, QStringLiteral("All &Text In Window")},
        {1, QStringLiteral("Cursor to &End")},
        {2, QStringLiteral("Current &Row")},
        {3, QStringLiteral("&Object (.kyf)")},
        {4, QStringLiteral("&Scene (.efx)")},
        {5, QStringLiteral("&Clip (.ccf)")},
        {6, QStringLiteral("Cloc&ks/Timers")},
        {7, QStringLiteral("&Macros")},
        {9, QStringLiteral("&Playlist (.ply)")},
        {10, QStringLiteral("&Scene Tree")},
        {11, QStringLiteral("S&queezeback")},
        {13, QStringLiteral("&1")},
        {14, QStringLiteral("&2")},
        {15, QStringLiteral("&3")},
        {16, QStringLiteral("&4")},
        {17, QStringLiteral("&5")},
        {18, QStringLiteral("&6")},
        {19, QStringLiteral("Template &Data Message")},
        {20, QStringLiteral("De&fault Effects")},
    };
    return targets;
}

CRecordDialog::CRecordDialog(const orvia::RecordDialogSetup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup)
{
    setWindowTitle(QStringLiteral("Record Message %1").arg(setup.number));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Record Only:"), this));
    m_targets = new QListWidget(this);
    for (const auto& [kind, text] : Targets()) {
        auto* item = new QListWidgetItem(QString(text).remove(QLatin1Char('&')), m_targets);
        item->setData(kKindRole, kind);
        if (!setup.IsEnabled(kind))
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    layout->addWidget(m_targets);
    for (const QString& name : setup.pluginNames)
        AddPluginSlot(name);

    auto* form = new QFormLayout();
    m_file = new QLineEdit(setup.path, this);
    form->addRow(QStringLiteral("File:"), m_file);
    // -1: the message keeps its preload.
    m_preload = new QSpinBox(this);
    m_preload->setRange(-1, 1000000);
    m_preload->setValue(-1);
    m_preload->setSpecialValueText(QStringLiteral("As stored"));
    form->addRow(QStringLiteral("Preload frame:"), m_preload);
    m_macro = new QPlainTextEdit(setup.macro, this);
    // The shot box's macros: choosing one embeds its code.
    if (orvia::ui::IMacroChoices* choices = orvia::Service<orvia::ui::IMacroChoices>()) {
        m_macroChoice = choices->MakeMacroComboBox(this);
        form->addRow(QStringLiteral("Shot box macro:"), m_macroChoice);
        connect(m_macroChoice, &QComboBox::activated, this, [this, choices] {
            m_macro->setPlainText(choices->SelectedMacroCode(*m_macroChoice));
        });
    }
    form->addRow(QStringLiteral("Embedded macro:"), m_macro);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    if (!SelectTarget(setup.startKind))
        SelectTarget(kMessageWithOptions);
}

QListWidgetItem* CRecordDialog::TargetItem(int32_t kind) const
{
    for (int row = 0; row < m_targets->count(); ++row) {
        if (m_targets->item(row)->data(kKindRole).toInt() == kind)
            return m_targets->item(row);
    }
    return nullptr;
}

bool CRecordDialog::AddPluginSlot(const QString& name)
{
    if (name.trimmed().isEmpty() || PluginSlotCount() >= kPluginSlotCount)
        return false;
    const int slot = PluginSlotCount();
    m_pluginSlots.push_back(name);
    if (QListWidgetItem* item = TargetItem(kFirstPluginKind + slot))
        item->setText(QStringLiteral("%1 %2").arg(slot + 1).arg(name));
    return true;
}

bool CRecordDialog::SelectTarget(int32_t kind)
{
    for (int row = 0; row < m_targets->count(); ++row) {
        QListWidgetItem* item = m_targets->item(row);
        if (item->data(kKindRole).toInt() == kind && (item->flags() & Qt::ItemIsEnabled)) {
            m_targets->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

orvia::RecordChoice CRecordDialog::Choice() const
{
    orvia::RecordChoice choice;
    const QListWidgetItem* item = m_targets->currentItem();
    choice.kind = item ? item->data(kKindRole).toInt() : -1;
    choice.path = m_file->text().trimmed();
    choice.preloadFrame = m_preload->value();
    choice.macro = m_macro->toPlainText();
    choice.storeMacro = choice.macro != m_setup.macro;
    return choice;
}
