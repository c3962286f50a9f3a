#include "ui/VLWaitMsgDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CVLWaitMsgDlg::CVLWaitMsgDlg(std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), m_onCancel(std::move(cancel))
{
    setWindowTitle(QStringLiteral("Waiting for External Update (R cmd)"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Waiting for external update, press ESC to cancel."), this));
    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_fromFile = new QPushButton(QStringLiteral("From File..."), this);
    m_fromClipboard = new QPushButton(QStringLiteral("From Clipbrd"), this);
    for (QPushButton* button : {m_cancel, m_fromFile, m_fromClipboard})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onCancel)
            m_onCancel();
    });
    // Escape (the dialog's reject) cancels as the button does.
    connect(this, &QDialog::rejected, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
}

void CVLWaitMsgDlg::Open()
{
    show();
    raise();
}

void CVLWaitMsgDlg::Close()
{
    // Hidden without the reject: the wait ended some other way.
    hide();
}
