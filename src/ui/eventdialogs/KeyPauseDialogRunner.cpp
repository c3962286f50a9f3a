#include "ui/eventdialogs/KeyPauseDialogRunner.h"

#include "ui/eventdialogs/DialogWaitForKeyPause.h"

int32_t CKeyPauseDialogRunner::WaitForKey()
{
    CDialogWaitForKeyPause dialog(m_parent);
    return dialog.exec() == QDialog::Accepted ? kResume : kAbort;
}
