#pragma once

// CEventFrameNotifyParamsDlg: the parameter panel of a Frame Notify event
// (10062): its "Notification ID:", stored into the event at every change.
// User-interface thread only.

#include <QWidget>

class CPBEFrameNotify;
class QSpinBox;

class CEventFrameNotifyParamsDlg : public QWidget
{
public:
    explicit CEventFrameNotifyParamsDlg(QWidget* parent = nullptr);

    // Loads `event`; false, and nothing edited, without an event.
    bool SetEvent(CPBEFrameNotify* event);

    QSpinBox* IdField() const { return m_id; }

private:
    CPBEFrameNotify* m_event = nullptr; // not owned
    QSpinBox* m_id = nullptr;
};
