#pragma once

// CEventTimerNotifyParamsDlg: the parameter panel of a Timer event (10107).
// The event toggles its scene's clocks and timers and has nothing to set, so
// the panel only says so ("Toggle Timer"). User-interface thread only.

#include <QWidget>

class CPBETimerNotify;

class CEventTimerNotifyParamsDlg : public QWidget
{
public:
    explicit CEventTimerNotifyParamsDlg(QWidget* parent = nullptr);

    // Takes `event`; false without one.
    bool SetEvent(CPBETimerNotify* event);

private:
    CPBETimerNotify* m_event = nullptr; // not owned
};
