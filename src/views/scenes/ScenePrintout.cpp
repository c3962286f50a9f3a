#include "views/scenes/ScenePrintout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace orvia::scenes {

namespace {

constexpr int kPrintoutBoldWeight = 700;
constexpr int kPrintoutHeaderTop = 2;
constexpr int kPrintoutHeaderBottom = 3;
constexpr int kPrintoutFooterTop = 3;
constexpr int kPrintoutFooterBottom = 2;
constexpr double kPrintoutDefaultScreenDpi = 96.0;

double PrintoutScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : kPrintoutDefaultScreenDpi;
}

} // namespace

int CScenePrintout::LinesPerPage(int pageHeight, int itemHeight)
{
    if (itemHeight <= 0)
        return 1;
    return std::max(1, pageHeight / itemHeight - kReservedLines);
}

int CScenePrintout::LastPage(int itemCount, int linesPerPage)
{
    if (itemCount <= 0 || linesPerPage <= 0)
        return 1;
    return (itemCount - 1) / linesPerPage + 1;
}

QString CScenePrintout::HeaderText(const QString& title)
{
    return title + QStringLiteral(" Scene Graph");
}

QString CScenePrintout::FooterText(int page, int lastPage)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(lastPage);
}

CScenePrintout::CScenePrintout(QPixmap tree, int itemCount, int itemHeight, int charWidth, QString title)
    : m_tree(std::move(tree)), m_itemCount(itemCount), m_itemHeight(std::max(1, itemHeight)),
      m_charWidth(std::max(1, charWidth)), m_title(std::move(title))
{
}

int CScenePrintout::Print(QPrinter& printer) const
{
    if (m_tree.isNull())
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // One logical unit is one screen pixel.
    const double ratio = printer.resolution() / PrintoutScreenDpi();
    painter.scale(ratio, ratio);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize pageSize(static_cast<int>(page.width() / ratio), static_cast<int>(page.height() / ratio));
    const int linesPerPage = LinesPerPage(pageSize.height(), m_itemHeight);
    const int lastPage = LastPage(m_itemCount, linesPerPage);
    for (int number = 1; number <= lastPage; ++number) {
        if (number > 1)
            printer.newPage();
        PrintPage(painter, number, lastPage, linesPerPage, pageSize);
    }
    painter.end();
    return lastPage;
}

void CScenePrintout::PrintPage(QPainter& painter, int page, int lastPage, int linesPerPage,
                               const QSize& pageSize) const
{
    QFont bold = painter.font();
    bold.setWeight(static_cast<QFont::Weight>(kPrintoutBoldWeight));
    bold.setPixelSize(std::max(1, m_itemHeight - 1));
    painter.setFont(bold);
    const int side = kMarginLines * m_charWidth;
    const QRect header(side, kPrintoutHeaderTop * m_itemHeight, pageSize.width() - 2 * side,
                       (kPrintoutHeaderBottom - kPrintoutHeaderTop) * m_itemHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, HeaderText(m_title));
    const QRect footer(0, pageSize.height() - kPrintoutFooterTop * m_itemHeight, pageSize.width(),
                       (kPrintoutFooterTop - kPrintoutFooterBottom) * m_itemHeight);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, FooterText(page, lastPage));
    const int top = (page - 1) * linesPerPage * m_itemHeight;
    const int rows = std::min(linesPerPage * m_itemHeight, m_tree.height() - top);
    if (rows > 0)
        painter.drawPixmap(QPoint(side, kMarginLines * m_itemHeight), m_tree, QRect(0, top, m_tree.width(), rows));
}

} // namespace orvia::scenes
