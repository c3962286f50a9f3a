#include "ui/MsgWarningDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvia::ui {

CMsgWarningDlg::CMsgWarningDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Message Reading Error"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void CMsgWarningDlg::SetText(const QString& text)
{
    m_text->setPlainText(text);
}

QString CMsgWarningDlg::Text() const
{
    return m_text->toPlainText();
}

void CMsgWarningDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    qApp->installEventFilter(this);
    grabMouse();
}

void CMsgWarningDlg::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    releaseMouse();
    QDialog::hideEvent(event);
}

void CMsgWarningDlg::accept()
{
    qApp->removeEventFilter(this);
    releaseMouse();
    QDialog::accept();
}

bool CMsgWarningDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        [[fallthrough]];
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // Closed later: the press may be on the way to a window being deleted.
        QMetaObject::invokeMethod(this, &CMsgWarningDlg::accept, Qt::QueuedConnection);
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvia::ui
