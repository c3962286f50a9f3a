#pragma once

// CCVBScriptEditDlg: "Custom Property Editor", the modal editor of one
// VBScript text (a script-valued custom property): the colouring script
// edit in Courier New 10 points with tab stops every fifth of an inch, OK
// and Cancel. The text is set before the dialog runs and read after OK.

#include <QDialog>
#include <QString>

namespace orvia::macros {

class CTWScriptEdit;

class CCVBScriptEditDlg : public QDialog
{
public:
    explicit CCVBScriptEditDlg(QWidget* parent = nullptr);

    QString text;

    int exec() override;
    void accept() override;
    CTWScriptEdit* Edit() const { return m_edit; }

private:
    CTWScriptEdit* m_edit;
};

} // namespace orvia::macros
