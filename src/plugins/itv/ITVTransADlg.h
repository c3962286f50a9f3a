#pragma once

// CITVTransADlg: the link page of the ITV event control (transport A): the
// link URL, its type (a drop-down that takes free text), the display name,
// the script trigger, whether the page is viewed as a web page or on TV,
// the expiry and whether the trigger goes out as a SOAP request ("Send
// Soap", shown only when the program's folder holds "soap.txt"). Its values
// come from the "ITVEvent" settings when it is made and go back there when
// it is destroyed. A modeless child of the view, without OK or Cancel.

#include <QWidget>

class CITVEvent;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace orvia::plugins {

class CITVTransADlg : public QWidget
{
public:
    explicit CITVTransADlg(QWidget* parent);
    ~CITVTransADlg() override;

    // The event's link values into the controls.
    void ShowEvent(const CITVEvent& event);
    // The controls' values into the event's link values.
    void StoreEvent(CITVEvent& event) const;

private:
    void ReadSettings();
    void WriteSettings() const;

    QLineEdit* m_linkUrl;
    QComboBox* m_linkType;
    QLineEdit* m_displayName;
    QLineEdit* m_scriptTrigger;
    QRadioButton* m_viewAsWeb;
    QRadioButton* m_viewAsTv;
    QCheckBox* m_expires;
    QLineEdit* m_expirationDate;
    QCheckBox* m_sendSoap;
};

} // namespace orvia::plugins
