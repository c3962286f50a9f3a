#include "ui/2DTabDialog.h"

#include "text/engine2d/elements/RowTab.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// In the order of the tab's justification values.
constexpr const char* kTabChoiceTexts[C2DTabDialog::kChoices] = {"N&ONE",   "&Center",  "&Left",
                                                                 "&Right", "&Numeric", "&Decimal"};

} // namespace

C2DTabDialog::C2DTabDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Row Tabs Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Justification"), this);
    auto* groupLayout = new QVBoxLayout(group);
    for (int32_t i = 0; i < kChoices; ++i) {
        m_choices[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(kTabChoiceTexts[i]), group);
        groupLayout->addWidget(m_choices[static_cast<size_t>(i)]);
    }
    layout->addWidget(group);
    auto* fields = new QFormLayout;
    m_column = new QLineEdit(this);
    fields->addRow(QStringLiteral("Tab Column:"), m_column);
    m_xPosition = new QLineEdit(this);
    m_xPosition->setMaxLength(kXPositionLength);
    fields->addRow(QStringLiteral("X Position:"), m_xPosition);
    layout->addLayout(fields);
    m_autoErase = new QCheckBox(QStringLiteral("&Auto Erase"), this);
    layout->addWidget(m_autoErase);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Only the operator's edits count (not the text the dialog loads).
    connect(m_xPosition, &QLineEdit::textEdited, this, [this] { m_bXPositionEdited = true; });
}

void C2DTabDialog::LoadFromTab()
{
    if (!m_pTab)
        return;
    for (QRadioButton* button : m_choices)
        button->setAutoExclusive(false);
    for (int32_t i = 0; i < kChoices; ++i)
        m_choices[static_cast<size_t>(i)]->setChecked(i == m_pTab->justification);
    for (QRadioButton* button : m_choices)
        button->setAutoExclusive(true);
    m_column->setText(QString::number(m_pTab->column));
    m_autoErase->setChecked(m_pTab->autoErase != 0);
    m_xPosition->setText(QString::number(m_pTab->x));
    m_bXPositionEdited = false;
}

std::optional<int32_t> C2DTabDialog::LeadingNumber(const QString& text)
{
    int32_t at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    int64_t value = 0;
    bool digits = false;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        digits = true;
        // A number past the 32-bit range is none.
        value = value * 10 + (text.at(at).unicode() - u'0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t C2DTabDialog::GetJustification() const
{
    for (int32_t i = 0; i < kChoices; ++i) {
        if (m_choices[static_cast<size_t>(i)]->isChecked())
            return i;
    }
    return -1;
}

QRadioButton* C2DTabDialog::ChoiceButton(int32_t index) const
{
    return index >= 0 && index < kChoices ? m_choices[static_cast<size_t>(index)] : nullptr;
}

void C2DTabDialog::accept()
{
    if (m_pTab) {
        if (const int32_t justification = GetJustification(); justification >= 0)
            m_pTab->justification = justification;
        m_pTab->autoErase = m_autoErase->isChecked() ? 1 : 0;
        if (const std::optional<int32_t> column = LeadingNumber(m_column->text()))
            m_pTab->column = *column;
        if (m_bXPositionEdited) {
            if (const std::optional<int32_t> x = LeadingNumber(m_xPosition->text()))
                m_pTab->x = *x;
        }
    }
    QDialog::accept();
}
