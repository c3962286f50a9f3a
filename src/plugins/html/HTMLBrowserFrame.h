#pragma once

// CHTMLBrowserFrame: the child-window frame of an HTML view. It opens big
// enough to show a page of the canvas's size: the canvas width plus a
// vertical scroll bar and the frame's borders on both sides, the canvas
// height plus the caption and the borders.

#include <QMdiSubWindow>
#include <QSize>

namespace orvia::plugins {

class CHTMLBrowserFrame : public QMdiSubWindow
{
public:
    explicit CHTMLBrowserFrame(const QSize& canvasSize);

    // The frame size for a canvas size, by this frame's style.
    QSize FrameSizeFor(const QSize& canvasSize) const;
};

} // namespace orvia::plugins
