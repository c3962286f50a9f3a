#include "ui/clipdevices/StillStoreImportRunner.h"

#include "ui/clipdevices/StillStoreImportDlg.h"
#include "views/MfcglView.h"

int CStillStoreImportRunner::RunFtpImport(CMfcglView* view)
{
    // Modal over the canvas's window, else over the given one.
    CStillStoreImportDlg dialog(view, view ? view->window() : m_parent);
    return dialog.exec();
}
