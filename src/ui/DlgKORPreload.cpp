#include "ui/DlgKORPreload.h"

#include "ui/controls/TimeCode.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgKORPreload::CDlgKORPreload(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Message Preload Time"));
    m_timeCode = new orvia::ui::CTimeCode(this);
    m_minimum = new QLineEdit(this);
    m_minimum->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgKORPreload::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgKORPreload::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_timeCode, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Minimum preload for current FB"), this), 1, 0);
    layout->addWidget(m_minimum, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

void CDlgKORPreload::OnInitDialog()
{
    if (m_frameRate != 0.0f)
        m_timeCode->SetFrameRate(m_frameRate);
    m_timeCode->SetFrames(m_preload);
    m_minimum->setText(QStringLiteral("%1 frames").arg(m_minimumPreload));
}

void CDlgKORPreload::accept()
{
    m_preload = m_timeCode->GetFrames();
    QDialog::accept();
}
