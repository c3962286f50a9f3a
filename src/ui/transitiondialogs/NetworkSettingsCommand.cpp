#include "ui/transitiondialogs/NetworkSettingsCommand.h"

#include "platform/prompt/PromptService.h"
#include "ui/transitiondialogs/NetworkTransitionConfigDlg.h"

#include <QApplication>

namespace orvia::ui {

void CNetworkSettingsCommand::RunNetworkSettings()
{
    const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        return;
    }
    CNetworkTransitionConfigDlg dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace orvia::ui
