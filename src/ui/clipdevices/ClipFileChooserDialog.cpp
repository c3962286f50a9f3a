#include "ui/clipdevices/ClipFileChooserDialog.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/threads/UiThread.h"

#include <QApplication>
#include <QFileDialog>

QString CClipFileChooserDialog::ChooseExistingFile(const orvia::devices::ClipFileChoice& choice)
{
    const orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    if (prompts.IsHeadless() || prompts.IsSuppressed() || !orvia::UiThread::IsUiThread()) {
        CLogger::Instance().Log(3, "Main", "%s not shown: no operator to answer it", choice.title.toUtf8().constData());
        return {};
    }
    QFileDialog dialog(QApplication::activeWindow(), choice.title, choice.start, choice.filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!choice.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(choice.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
