#include "ui/DocumentDialogs.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/DlgLeSwap.h"
#include "ui/export/AnimationSaveDlg.h"
#include "ui/EraseSelectDlg.h"
#include "ui/MainFrameWnd.h"
#include "ui/RecordDialog.h"
#include "ui/UndoDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <array>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia {

namespace {

} // namespace

QString CDocumentDialogs::RunFileDialog(QFileDialog& dialog)
{
    // Our own dialog: the same on every desktop, and it can be answered in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    bool accepted = false;
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (m_fileAnswer)
        accepted = m_fileAnswer(dialog);
    else if (!prompts.IsSuppressed() && !prompts.IsHeadless())
        accepted = dialog.exec() == QDialog::Accepted;
    const QStringList files = accepted ? dialog.selectedFiles() : QStringList();
    return files.isEmpty() ? QString() : files.front();
}

QString CDocumentDialogs::ChooseFile(const FileChoiceRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    return RunFileDialog(dialog);
}

SaveAsChoice CDocumentDialogs::ChooseSaveAs(const QString& currentPath)
{
    SaveAsSetup setup;
    setup.currentPath = currentPath;
    setup.title = QFileInfo(currentPath).completeBaseName();
    return ChooseSaveAnimation(setup);
}

// "Save Animation": the export's own file dialog, its checks on OK.
SaveAsChoice CDocumentDialogs::ChooseSaveAnimation(const SaveAsSetup& setup)
{
    ui::CAnimationSaveDlg dialog(setup, m_parent);
    bool accepted = false;
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (m_saveAnimationAnswer) {
        accepted = m_saveAnimationAnswer(dialog) && dialog.ValidateAndStore();
        if (!dialog.RefusalText().isEmpty())
            CLogger::Instance().Log(3, "Main", "Save Animation refused: %s", dialog.RefusalText().toUtf8().constData());
    }
    else if (!prompts.IsSuppressed() && !prompts.IsHeadless())
        accepted = dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return {};
    SaveAsChoice choice = dialog.Choice();
    if (!choice.accepted)
        CLogger::Instance().Log(7, "Main", "No export type writes %s", choice.path.toUtf8().constData());
    return choice;
}

int32_t CDocumentDialogs::ChooseUndoSteps(const QStringList& events, bool redo)
{
    // The dialog lists oldest first: the undoable events come nearest first.
    QStringList oldestFirst = events;
    if (!redo)
        std::reverse(oldestFirst.begin(), oldestFirst.end());
    CUndoDialog dialog(oldestFirst, !redo, m_parent);
    bool confirmed = false;
    if (m_answer)
        confirmed = m_answer(dialog);
    else if (!orvia::ServiceOrDefault<PromptService>().IsSuppressed())
        confirmed = dialog.exec() == QDialog::Accepted;
    return confirmed ? dialog.GetCount() : 0;
}

RecordChoice CDocumentDialogs::ChooseRecordTarget(const RecordDialogSetup& setup)
{
    CRecordDialog dialog(setup, m_parent);
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    bool accepted = false;
    if (m_recordAnswer)
        accepted = m_recordAnswer(dialog);
    else if (!prompts.IsSuppressed() && !prompts.IsHeadless())
        accepted = dialog.exec() == QDialog::Accepted;
    RecordChoice choice = dialog.Choice();
    choice.accepted = accepted && choice.kind >= 0;
    return choice;
}

int32_t CDocumentDialogs::ChooseSwapOutput(const std::vector<int32_t>& candidates)
{
    // Destination k is frame buffer k + 1, enabled when it is a candidate.
    std::array<bool, CDlgLeSwap::kDestinations> enabled{};
    for (const int32_t number : candidates)
        if (number >= 1 && number <= CDlgLeSwap::kDestinations)
            enabled[static_cast<std::size_t>(number - 1)] = true;
    CDlgLeSwap dialog(m_parent);
    dialog.SetEnabled(&enabled);
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (m_swapAnswer)
        m_swapAnswer(dialog);
    else if (!prompts.IsSuppressed() && !prompts.IsHeadless())
        dialog.exec();
    return dialog.Choice() == CDlgLeSwap::kNoChoice ? -1 : dialog.Choice() + 1;
}

EraseChoice CDocumentDialogs::ChooseErase(const EraseDialogSetup& setup)
{
    // The dialog opens under the main window's Erase button when it shows.
    QPoint at;
    if (const auto* frame = dynamic_cast<const CMainFrameWnd*>(m_parent); !frame || !frame->GetEraseButtonPoint(&at))
        at = QPoint();
    CEraseSelectDlg dialog(setup, at, m_parent);
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    bool accepted = false;
    if (m_eraseAnswer) {
        accepted = m_eraseAnswer(dialog);
    } else if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        // Answered as the prompts are: OK, the dialog's default button.
        accepted = true;
        CLogger::Instance().Log(3, "Main", "Erase: the dialog answered with its default: mode %d, parts 0x%x",
                                dialog.Selection().GetMode(), dialog.Selection().GetParts());
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    return {accepted, dialog.Selection()};
}

} // namespace orvia
