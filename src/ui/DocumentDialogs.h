#pragma once

// CDocumentDialogs: the canvas document's dialogs on the editor's windows
// (orvia::IDocumentDialogs): the undo and redo lists (CUndoDialog), Save As
// ("Save Animation", CAnimationSaveDlg: the message, the scene effects and
// every export type with its options and frames), the keyframe files' open
// and save dialogs (a QFileDialog), and the record dialog (CRecordDialog);
// the swap choice lists the candidate outputs. The application
// installs it while the main window lives. User-interface thread only.

#include "document/ports/DocumentChoices.h"

#include <functional>

class CEraseSelectDlg;
class CRecordDialog;
class CUndoDialog;
class QFileDialog;
class CDlgLeSwap;
class QWidget;

namespace orvia {

namespace ui {
class CAnimationSaveDlg;
}

class CDocumentDialogs : public IDocumentDialogs
{
public:
    explicit CDocumentDialogs(QWidget* parent) : m_parent(parent) {}

    // `events` nearest the position first, as the document lists them.
    int32_t ChooseUndoSteps(const QStringList& events, bool redo) override;
    // Save As is "Save Animation" (ui/export/AnimationSaveDlg.h).
    SaveAsChoice ChooseSaveAs(const QString& currentPath) override;
    SaveAsChoice ChooseSaveAnimation(const SaveAsSetup& setup) override;
    // The record dialog (CRecordDialog).
    RecordChoice ChooseRecordTarget(const RecordDialogSetup& setup) override;
    // The outputs to swap with, listed as "FB%d".
    int32_t ChooseSwapOutput(const std::vector<int32_t>& candidates) override;
    EraseChoice ChooseErase(const EraseDialogSetup& setup) override;
    QString ChooseFile(const FileChoiceRequest& request) override;

    // Answers in place of the operator (tests, automation): given the
    // dialog as it opens, true confirms it as it then stands.
    void SetAnswer(std::function<bool(CUndoDialog&)> answer) { m_answer = std::move(answer); }
    // The same for the file dialogs: given the dialog as it opens, true
    // accepts the file it then has selected.
    void SetFileAnswer(std::function<bool(QFileDialog&)> answer) { m_fileAnswer = std::move(answer); }
    void SetRecordAnswer(std::function<bool(CRecordDialog&)> answer) { m_recordAnswer = std::move(answer); }
    // Given the swap list as it opens, true confirms its current line.
    void SetSwapAnswer(std::function<void(CDlgLeSwap&)> answer) { m_swapAnswer = std::move(answer); }
    void SetEraseAnswer(std::function<bool(CEraseSelectDlg&)> answer) { m_eraseAnswer = std::move(answer); }

    // The same for "Save Animation": given the dialog as it opens, true
    // confirms it as it then stands (its checks still apply).
    void SetSaveAnimationAnswer(std::function<bool(ui::CAnimationSaveDlg&)> answer)
    {
        m_saveAnimationAnswer = std::move(answer);
    }

private:
    // Runs the dialog (or the answer); the chosen file, empty when cancelled.
    QString RunFileDialog(QFileDialog& dialog);

    QWidget* m_parent;
    std::function<bool(CUndoDialog&)> m_answer;
    std::function<bool(QFileDialog&)> m_fileAnswer;
    std::function<bool(CRecordDialog&)> m_recordAnswer;
    std::function<void(CDlgLeSwap&)> m_swapAnswer;
    std::function<bool(CEraseSelectDlg&)> m_eraseAnswer;
    std::function<bool(ui::CAnimationSaveDlg&)> m_saveAnimationAnswer;
};

} // namespace orvia
