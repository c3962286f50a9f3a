#include "plugins/html/HTMLBrowserFrame.h"

#include <QStyle>
#include <QStyleOptionTitleBar>

namespace orvia::plugins {

CHTMLBrowserFrame::CHTMLBrowserFrame(const QSize& canvasSize)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(FrameSizeFor(canvasSize));
}

QSize CHTMLBrowserFrame::FrameSizeFor(const QSize& canvasSize) const
{
    const QStyle* look = style();
    const int scrollBar = look->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int border = look->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    QStyleOptionTitleBar title;
    title.initFrom(this);
    const int caption = look->pixelMetric(QStyle::PM_TitleBarHeight, &title, this);
    return QSize(canvasSize.width() + scrollBar + 2 * border, canvasSize.height() + caption + 2 * border);
}

} // namespace orvia::plugins
