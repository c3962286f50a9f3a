#include "ui/2DRowDialog.h"

#include "text/engine2d/elements/MyElementRow.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kRowChoiceTexts[C2DRowDialog::kChoices] = {"N&ONE", "&Left", "&Center", "&Right"};

} // namespace

C2DRowDialog::C2DRowDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Row Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Justification"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // The buttons of one parent exclude each other: at most one choice,
    // none while the row's value has no button.
    for (int32_t i = 0; i < kChoices; ++i) {
        m_choices[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(kRowChoiceTexts[i]), group);
        groupLayout->addWidget(m_choices[static_cast<size_t>(i)]);
    }
    layout->addWidget(group);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

void C2DRowDialog::LoadFromRow()
{
    const int32_t justification = m_pRow ? m_pRow->Justification() : -1;
    for (QRadioButton* button : m_choices)
        button->setAutoExclusive(false);
    for (int32_t i = 0; i < kChoices; ++i)
        m_choices[static_cast<size_t>(i)]->setChecked(i == justification);
    for (QRadioButton* button : m_choices)
        button->setAutoExclusive(true);
}

int32_t C2DRowDialog::GetJustification() const
{
    for (int32_t i = 0; i < kChoices; ++i) {
        if (m_choices[static_cast<size_t>(i)]->isChecked())
            return i;
    }
    return -1;
}

QRadioButton* C2DRowDialog::ChoiceButton(int32_t index) const
{
    return index >= 0 && index < kChoices ? m_choices[static_cast<size_t>(index)] : nullptr;
}

void C2DRowDialog::accept()
{
    if (const int32_t justification = GetJustification(); m_pRow && justification >= 0)
        m_pRow->SetJustification(justification);
    QDialog::accept();
}
