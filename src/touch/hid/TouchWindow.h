#pragma once

// CTouchWindow: the window that covers the touch monitor (the first
// secondary screen) while the HID layer serves an output without a window
// of its own: frameless, above the others, titled "Touch_Window", showing
// "HID TOUCH SCREEN MONITOR" in RGB (101, 201, 219) on (64, 64, 64).
//
// CTouchEventTap: takes the touch events of a window (this one or the
// virtual output's) and hands each to its sink; the window accepts them
// all, so a touch's updates and end come to it too.
//
// User-interface thread only.

#include <QObject>
#include <QWidget>

#include <functional>

class QTouchEvent;

namespace orvia::touch {

class CTouchWindow final : public QWidget
{
public:
    static constexpr const char* kTitle = "Touch_Window";
    static constexpr const char* kText = "HID TOUCH SCREEN MONITOR";

    explicit CTouchWindow(const QRect& screenRect);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CTouchEventTap final : public QObject
{
public:
    using Sink = std::function<void(const QTouchEvent&)>;
    CTouchEventTap(QWidget& window, Sink sink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Sink m_sink;
};

} // namespace orvia::touch
