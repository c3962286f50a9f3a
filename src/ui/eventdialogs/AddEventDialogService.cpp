#include "ui/eventdialogs/AddEventDialogService.h"

#include "ui/eventdialogs/DlgAddEvent.h"

bool CAddEventDialogService::Run(orvia::AddEventRecord& record)
{
    CDlgAddEvent dialog(&record, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetResult(record);
    return true;
}
