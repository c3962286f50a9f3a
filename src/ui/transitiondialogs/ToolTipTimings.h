#pragma once

// CToolTipTimings: the tooltip timings of the rules editor and its
// condition panels, which Qt keeps program-wide: an event filter on each
// control with a tip shows the tip itself after 1,200 ms of hovering (at
// once while another of its tips still shows) and takes it down after
// 3,000 ms, or when the pointer leaves or presses the control.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvia::ui {

class CToolTipTimings : public QObject
{
public:
    static constexpr int kInitialMs = 1200;
    static constexpr int kAutoPopMs = 3000;

    explicit CToolTipTimings(QObject* parent);

    // The control's tip follows these timings from now on.
    void Watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPending();
    void Cancel(QObject* control);

    QTimer m_initial;
    QPointer<QWidget> m_pending;
    QPoint m_pendingAt;
    QPointer<QWidget> m_shown;
};

} // namespace orvia::ui
