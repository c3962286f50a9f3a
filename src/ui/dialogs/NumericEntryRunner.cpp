#include "ui/dialogs/NumericEntryRunner.h"

#include "ui/dialogs/NumericEntryDlg.h"

namespace orvia::ui {

bool CNumericEntryRunner::AskNumber(QWidget* owner, const QString& title, int32_t minimum, int32_t maximum,
                                    int32_t& value)
{
    CNumericEntryDlg dialog(owner);
    dialog.SetTitle(title);
    dialog.SetRange(minimum, maximum);
    dialog.SetValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.Value();
    return true;
}

} // namespace orvia::ui
