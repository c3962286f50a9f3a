#include "assetbrowser/dblink/DbLinkDialogRunner.h"

#include "assetbrowser/dblink/DBLinkDialog.h"

namespace orvia::assetbrowser {

CDbLinkDialogRunner::CDbLinkDialogRunner(Runner runner) : m_runner(std::move(runner)) {}

bool CDbLinkDialogRunner::Run(QWidget* parent, ui::DbLinkValues& values)
{
    // The dialog edits a copy: Cancel leaves the caller's values alone.
    ui::DbLinkValues edited = values;
    CDBLinkDialog dialog(edited, parent);
    const int result = m_runner ? m_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    values = edited;
    return true;
}

} // namespace orvia::assetbrowser
