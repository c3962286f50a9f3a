#include "assetbrowser/dblink/DbLinkDialogRunner.h"

#include "assetbrowser/dblink/DBLinkDialog.h"

namespace orvia::assetbrowser {

CDbLinkDialogRunner::CDbLinkDialogRunner(Runner runner) : m_runner(std::move(runner)) {}

bool CDbLinkDialogRunner::Run(QWidget* parent, ui::DbLinkValues& values)
{
    return RunApplying(parent, values, ui::DbLinkApplyMode{});
}

bool CDbLinkDialogRunner::RunApplying(QWidget* parent, ui::DbLinkValues& values, const ui::DbLinkApplyMode& mode)
{
    // The dialog edits a copy: Cancel leaves the caller's values alone
    // (but for what an Apply handed on).
    ui::DbLinkValues edited = values;
    CDBLinkDialog dialog(edited, parent);
    if (mode.applied)
        dialog.SetApplyMode(mode.templateNumber, [&edited, applied = mode.applied] { applied(edited); });
    const int result = m_runner ? m_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    values = edited;
    return true;
}

} // namespace orvia::assetbrowser
