#include "ui/transitions/NetworkTransitionSettings.h"

#include "platform/prompt/PromptService.h"
#include "ui/transitions/NetworkTransitionConfigDlg.h"

#include <QApplication>

namespace orvia::ui {

void CNetworkTransitionSettings::RunNetworkSettings()
{
    const PromptService& prompts = PromptService::Instance();
    if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        return;
    }
    CNetworkTransitionConfigDlg dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace orvia::ui
