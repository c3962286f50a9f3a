#include "ui/DisplayModesDlgService.h"

#include "output/displays/Display.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "ui/DisplayModesDlg.h"

bool CDisplayModesDlgService::Run(orvia::Output::Display& display, void* parent)
{
    if (orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless() || orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed()) {
        CLogger::Instance().Log(3, "FB", "Display Modes of %s not shown: the program runs without a screen",
                                display.GetDeviceName().c_str());
        return false;
    }
    CDisplayModesDlg dialog(display, static_cast<QWidget*>(parent));
    return dialog.exec() == QDialog::Accepted;
}
