#include "ui/DocumentDialogs.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/DlgLeSwap.h"
#include "ui/EraseSelectDlg.h"
#include "ui/MainFrameWnd.h"
#include "ui/RecordDialog.h"
#include "ui/UndoDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <array>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia {

namespace {

// Save As's formats: the filter and what the document makes of it.
struct SaveAsFormat
{
    const char* filter;
    SaveAsChoice::Format format;
    const char* extension;
};

constexpr SaveAsFormat kSaveAsFormats[] = {
    {"Orvia message (*.orv)", SaveAsChoice::kMessage, "orv"},
    {"Scene effects (*.efx)", SaveAsChoice::kEffects, "efx"},
    {"PNG stills (*.png)", SaveAsChoice::kExport, "png"},
    {"QuickTime movie (*.mov)", SaveAsChoice::kExport, "mov"},
    {"MPEG-4 movie (*.mp4)", SaveAsChoice::kExport, "mp4"},
    {"AVI movie (*.avi)", SaveAsChoice::kExport, "avi"},
    {"Matroska movie (*.mkv)", SaveAsChoice::kExport, "mkv"},
};

} // namespace

QStringList CDocumentDialogs::SaveAsFilters()
{
    QStringList filters;
    for (const SaveAsFormat& format : kSaveAsFormats)
        filters.append(QString::fromLatin1(format.filter));
    return filters;
}

QString CDocumentDialogs::RunFileDialog(QFileDialog& dialog)
{
    // Our own dialog: the same on every desktop, and it can be answered in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    bool accepted = false;
    const PromptService& prompts = PromptService::Instance();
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
    QFileDialog dialog(m_parent, QStringLiteral("Save As"), QFileInfo(currentPath).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(SaveAsFilters());
    if (!currentPath.isEmpty())
        dialog.selectFile(QFileInfo(currentPath).fileName());
    // The frames the save covers, below the dialog's own rows (-1: from the
    // first frame, to the last one).
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* first = new QSpinBox(&dialog);
    auto* last = new QSpinBox(&dialog);
    for (QSpinBox* box : {first, last}) {
        box->setRange(-1, 1000000);
        box->setValue(-1);
    }
    first->setObjectName(QStringLiteral("firstFrame"));
    first->setSpecialValueText(QStringLiteral("First frame"));
    last->setObjectName(QStringLiteral("lastFrame"));
    last->setSpecialValueText(QStringLiteral("Last frame"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Frames:"), &dialog), row, 0);
        auto* range = new QHBoxLayout();
        range->addWidget(first);
        range->addWidget(new QLabel(QStringLiteral("to"), &dialog));
        range->addWidget(last);
        grid->addLayout(range, row, 1);
    }
    SaveAsChoice choice;
    choice.path = RunFileDialog(dialog);
    choice.firstFrame = first->value();
    choice.lastFrame = last->value();
    if (choice.path.isEmpty())
        return choice;
    choice.accepted = true;
    // The dialog confirmed an overwrite itself.
    choice.overwriteAsked = true;
    const QString filter = dialog.selectedNameFilter();
    for (const SaveAsFormat& format : kSaveAsFormats) {
        if (filter == QLatin1String(format.filter)) {
            choice.format = format.format;
            if (QFileInfo(choice.path).suffix().isEmpty())
                choice.path += QLatin1Char('.') + QLatin1String(format.extension);
        }
    }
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
    else if (!PromptService::Instance().IsSuppressed())
        confirmed = dialog.exec() == QDialog::Accepted;
    return confirmed ? dialog.GetCount() : 0;
}

RecordChoice CDocumentDialogs::ChooseRecordTarget(const RecordDialogSetup& setup)
{
    CRecordDialog dialog(setup, m_parent);
    const PromptService& prompts = PromptService::Instance();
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
    const PromptService& prompts = PromptService::Instance();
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
    const PromptService& prompts = PromptService::Instance();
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
