#pragma once

// CVLEnableDlg: the small "Vexlan" dialog of the text property page: three
// switches, "Enable VL Update", "Enable External Update" and "Show in
// Alt+T", each taken as soon as it is clicked; OK and Cancel. What they
// enable is the page's. User-interface thread only.

#include <QDialog>

class QCheckBox;

class CVLEnableDlg : public QDialog
{
public:
    struct Values
    {
        bool vlUpdate = false;
        bool externalUpdate = false;
        bool showInAltT = false;
    };

    explicit CVLEnableDlg(const Values& values, QWidget* parent = nullptr);

    // The switches as they stand now.
    const Values& Current() const { return m_values; }
    QCheckBox* VlUpdate() const { return m_vlUpdate; }
    QCheckBox* ExternalUpdate() const { return m_externalUpdate; }
    QCheckBox* ShowInAltT() const { return m_showInAltT; }

private:
    Values m_values;
    QCheckBox* m_vlUpdate = nullptr;
    QCheckBox* m_externalUpdate = nullptr;
    QCheckBox* m_showInAltT = nullptr;
};
