#include "ui/eventdialogs/KeyPauseDialogService.h"

#include "ui/eventdialogs/DialogWaitForKeyPause.h"

int32_t CKeyPauseDialogService::WaitForKey()
{
    CDialogWaitForKeyPause dialog(m_parent);
    return dialog.exec() == QDialog::Accepted ? kResume : kAbort;
}
