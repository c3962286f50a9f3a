#include "touch/hid/TouchWindow.h"

#include <QFont>
#include <QPainter>
#include <QTouchEvent>

namespace orvia::touch {

namespace {

const QColor kTouchWindowBackground(64, 64, 64);
const QColor kTouchWindowText(101, 201, 219);
constexpr int kTouchWindowFontPixels = 50;

} // namespace

CTouchWindow::CTouchWindow(const QRect& screenRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The program ends with its main window, not with this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    setGeometry(screenRect);
}

void CTouchWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kTouchWindowBackground);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kTouchWindowFontPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kTouchWindowText);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(kText));
}

CTouchEventTap::CTouchEventTap(QWidget& window, Sink sink) : QObject(&window), m_sink(std::move(sink))
{
    window.setAttribute(Qt::WA_AcceptTouchEvents);
    window.installEventFilter(this);
}

bool CTouchEventTap::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        if (m_sink)
            m_sink(static_cast<const QTouchEvent&>(*event));
        event->accept();
        return true;
    case QEvent::TouchCancel:
        event->accept();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace orvia::touch
