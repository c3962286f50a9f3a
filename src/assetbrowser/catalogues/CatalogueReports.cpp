#include "assetbrowser/catalogues/CatalogueReports.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::assetbrowser {

void ReportCatalogueFailure(const std::string& hardwareError, const char* caption, const QString& fallback)
{
    if (hardwareError.empty()) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(fallback, MB_OK));
        return;
    }
    PromptRequest request =
        PromptRequest::FromType(QString::fromStdString(hardwareError), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    request.caption = QString::fromLatin1(caption);
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void ShowCatalogueStatus(const QString& text)
{
    if (CMainFrame* frame = Service<CMainFrame>())
        frame->ShowStatusText(text);
}

} // namespace orvia::assetbrowser
