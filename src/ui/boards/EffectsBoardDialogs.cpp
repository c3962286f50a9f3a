#include "ui/boards/EffectsBoardDialogs.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "ui/boards/EffectsBoardConfigDlg.h"

bool CEffectsBoardDialogs::EditEffectsBoardSettings(void* parent, orvia::EffectsBoardAdvancedSettings* settings)
{
    if (!settings)
        return false;
    if (orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless() || orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed()) {
        CLogger::Instance().Log(3, "FB", "Effects board %d settings not shown: the program runs without a screen",
                                settings->boardNumber);
        return false;
    }
    CEffectsBoardConfigDlg dialog(*settings, static_cast<QWidget*>(parent));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *settings = dialog.Settings();
    return true;
}
