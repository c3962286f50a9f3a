#include "ui/clipdevices/AudioFileDialog.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/threads/UiThread.h"

#include <QApplication>
#include <QFileDialog>

namespace orvia::ui {

QString CAudioFileDialog::ChooseSoundFile(const devices::SoundFileRequest& request)
{
    const PromptService& prompts = PromptService::Instance();
    if (prompts.IsHeadless() || prompts.IsSuppressed() || !UiThread::IsUiThread()) {
        CLogger::Instance().Log(3, "Main", "%s not shown: no operator to answer it", request.title.toUtf8().constData());
        return {};
    }
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

} // namespace orvia::ui
