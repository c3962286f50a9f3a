#pragma once

// CITVTransBDlg: the package page of the ITV event control (transport B):
// the base page (with a browse button), the HTML and image file bases the
// target stores the files under, the script trigger and the event type
// ("Package" sends the page and its files, "Trigger" only a trigger line).
// Its values come from the "ITVEvent" settings when it is made and go back
// there when it is destroyed. A modeless child of the view, without OK or
// Cancel.

#include <QWidget>

class CITVEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvia::plugins {

class CITVTransBDlg : public QWidget
{
public:
    explicit CITVTransBDlg(QWidget* parent);
    ~CITVTransBDlg() override;

    // The event's package values into the controls.
    void ShowEvent(const CITVEvent& event);
    // The controls' values into the event's package values.
    void StoreEvent(CITVEvent& event) const;

private:
    // The browse button: an HTML page chosen in the file dialog becomes the
    // base page; a cancelled dialog leaves it as it was.
    void OnBrowse();
    void ReadSettings();
    void WriteSettings() const;

    QLineEdit* m_basePage;
    QPushButton* m_browse;
    QLineEdit* m_htmlFileBase;
    QLineEdit* m_imageFileBase;
    QLineEdit* m_scriptTrigger;
    QRadioButton* m_package;
    QRadioButton* m_trigger;
};

} // namespace orvia::plugins
