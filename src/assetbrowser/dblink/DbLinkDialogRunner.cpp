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
    if (mode.applied) {
        // A step points the dialog at the owner's next template's link.
        const auto step = [&edited, stepped = mode.stepped](bool forwards, int32_t* number) {
            ui::DbLinkValues next;
            if (!stepped || !stepped(forwards, &next, number))
                return false;
            edited = next;
            return true;
        };
        dialog.SetApplyMode(mode.templateNumber, [&edited, applied = mode.applied] { applied(edited); }, step);
    }
    const int result = m_runner ? m_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    values = edited;
    return true;
}

} // namespace orvia::assetbrowser
