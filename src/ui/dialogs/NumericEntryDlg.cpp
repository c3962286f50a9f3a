#include "ui/dialogs/NumericEntryDlg.h"

#include "ui/controls/SpinEditBase.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <cmath>

namespace orvia::ui {

CNumericEntryDlg::CNumericEntryDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Numeric Entry"));
    m_field = new CSpinEdit;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

void CNumericEntryDlg::SetRange(int32_t minimum, int32_t maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CNumericEntryDlg::Prepare()
{
    if (m_maximum < m_minimum)
        m_maximum = m_minimum + kRangeWhenInverted;
    m_field->SetShortProperty1(1);
    m_field->SetParameters(m_minimum, m_maximum, m_value, 1.0, static_cast<double>(m_maximum / kPageStepDivisor));
    if (!m_title.isEmpty())
        setWindowTitle(m_title);
    m_field->setFocus();
}

int CNumericEntryDlg::exec()
{
    Prepare();
    return QDialog::exec();
}

void CNumericEntryDlg::accept()
{
    m_value = static_cast<int32_t>(std::trunc(m_field->value()));
    QDialog::accept();
}

} // namespace orvia::ui
