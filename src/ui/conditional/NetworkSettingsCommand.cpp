#include "ui/conditional/NetworkSettingsCommand.h"

#include "platform/prompt/PromptService.h"
#include "ui/conditional/NetworkTransitionConfigDlg.h"

#include <QApplication>

namespace orvia::ui {

void CNetworkSettingsCommand::RunNetworkSettings()
{
    const PromptService& prompts = PromptService::Instance();
    if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        return;
    }
    CNetworkTransitionConfigDlg dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace orvia::ui
