#include "ui/dialogs/StringEntryService.h"

#include "ui/dialogs/StringEntryDlg.h"

bool CStringEntryService::Ask(const QString& prompt, int maxLength, QString* text)
{
    if (!text)
        return false;
    CStringEntryDlg dialog(m_parent);
    dialog.SetWideText(*text);
    dialog.SetCaption(prompt);
    dialog.SetMaxLength(maxLength);
    dialog.OnInitDialog();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.WideText();
    return true;
}
