#include "ui/eventdialogs/DialogWaitForKeyPause.h"

#include <QPushButton>
#include <QVBoxLayout>

CDialogWaitForKeyPause::CDialogWaitForKeyPause(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Animation Is Paused"));
    auto* layout = new QVBoxLayout(this);
    m_resume = new QPushButton(QStringLiteral("Press Enter Key to Resume"), this);
    // The default button: Enter presses it; Escape is the dialog's reject.
    m_resume->setDefault(true);
    m_resume->setAutoDefault(true);
    layout->addWidget(m_resume);
    connect(m_resume, &QPushButton::clicked, this, &QDialog::accept);
}
