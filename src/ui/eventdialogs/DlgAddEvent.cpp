#include "ui/eventdialogs/DlgAddEvent.h"

#include "platform/prompt/PromptService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

const QString kDefaultName = QStringLiteral("Transition");

// A standard name and whether the scene still lacks it.
struct StandardName
{
    const char* name;
    bool free;
};

std::array<StandardName, 4> StandardNames(const orvia::AddEventRecord& record)
{
    return {{{"Effect In", record.effectInFree},
             {"Effect Out", record.effectOutFree},
             {"Update In", record.updateInFree},
             {"Update Out", record.updateOutFree}}};
}

} // namespace

CDlgAddEvent::CDlgAddEvent(const orvia::AddEventRecord* record, QWidget* parent)
    : QDialog(parent)
{
    if (record)
        m_record = *record;
    auto* layout = new QVBoxLayout(this);
    if (IsAddMode()) {
        setWindowTitle(QStringLiteral("Add Transition"));
        BuildAddControls();
    } else {
        setWindowTitle(m_record.name.isEmpty() ? QStringLiteral("Copy Transition To:")
                                               : QStringLiteral("Rename Transition"));
        BuildNameEdit();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAddEvent::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgAddEvent::reject);
    layout->addWidget(buttons);
}

void CDlgAddEvent::BuildAddControls()
{
    m_combo = new QComboBox(this);
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->addItem(kDefaultName);
    for (const StandardName& standard : StandardNames(m_record)) {
        if (standard.free)
            m_combo->addItem(QString::fromLatin1(standard.name));
    }
    m_combo->setCurrentIndex(0);
    layout()->addWidget(m_combo);

    m_addGroup = new QGroupBox(QStringLiteral("Add:"), this);
    auto* radios = new QHBoxLayout(m_addGroup);
    m_empty = new QRadioButton(QStringLiteral("&Empty"), m_addGroup);
    m_selected = new QRadioButton(QStringLiteral("&Selected"), m_addGroup);
    radios->addWidget(m_empty);
    radios->addWidget(m_selected);
    (m_record.selected ? m_selected : m_empty)->setChecked(true);
    layout()->addWidget(m_addGroup);
}

void CDlgAddEvent::BuildNameEdit()
{
    m_edit = new QLineEdit(m_record.name, this);
    layout()->addWidget(m_edit);
    m_edit->setFocus();
}

QString CDlgAddEvent::ChosenName() const
{
    const QString name = (IsAddMode() ? m_combo->currentText() : m_edit->text()).trimmed();
    return name.isEmpty() ? kDefaultName : name;
}

bool CDlgAddEvent::IsNameTaken(const QString& name, const orvia::AddEventRecord& record)
{
    if (name.compare(record.currentName, Qt::CaseInsensitive) == 0)
        return true;
    for (const StandardName& standard : StandardNames(record)) {
        if (!standard.free && name.compare(QString::fromLatin1(standard.name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CDlgAddEvent::accept()
{
    const QString name = ChosenName();
    if (IsNameTaken(name, m_record)) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("'%1' exists.   Please enter a different name.").arg(name),
            orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
        return;
    }
    QDialog::accept();
}

void CDlgAddEvent::GetResult(orvia::AddEventRecord& record) const
{
    record.name = ChosenName();
    if (IsAddMode())
        record.selected = m_selected->isChecked();
}
