#pragma once

// CITVEventView: the ITV event control, the form in which the operator
// edits one interactive-TV event and adds it to the message's timeline:
// the target's numeric address and port, the transport (A: a link page, B:
// a package page, each a page of its own shown in the placeholder), the
// pause before sending, "Lock" (the view no longer follows the events that
// play) and "Only Render ITV". Its values come from the "ITVEvent" settings
// when it is made and go back there when it is destroyed. User-interface
// thread only.

#include "scene/control/ITVEvent.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvia::plugins {

class CITVTransADlg;
class CITVTransBDlg;

class CITVEventView : public QWidget
{
public:
    explicit CITVEventView(QWidget* parent = nullptr);
    ~CITVEventView() override;

    // Shows the event of a frame, unless "Lock" is set: a package event on
    // page B, any other on page A, which becomes the page shown; the view
    // takes its target and pause flag.
    void ShowEvent(const CITVEvent& event);
    // The working event from the controls: the shown page's and the other
    // page's values, the target, the transport and the pause flag.
    const CITVEvent& CollectEvent();
    bool IsLocked() const;

private:
    // "Timeline Add": the working event joins the active canvas view's ITV
    // event object at the current frame.
    void OnTimelineAdd();
    // The transport radios: the page of the transport chosen shows.
    void ShowTransportPage();
    void ReadSettings();
    void WriteSettings() const;

    CITVEvent m_event;
    QLineEdit* m_targetIP;
    QLineEdit* m_targetPort;
    QRadioButton* m_transportA;
    QRadioButton* m_transportB;
    QCheckBox* m_pause;
    QCheckBox* m_lock;
    QCheckBox* m_onlyRenderITV;
    QPushButton* m_timelineAdd;
    QWidget* m_placeholder;
    CITVTransADlg* m_pageA;
    CITVTransBDlg* m_pageB;
};

} // namespace orvia::plugins
