#include "app/LegacyMessageTranslatorAdapter.h"

#include "app/ActiveCanvasViewControl.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "text/ports/LegacyFontTable.h"
#include "views/MfcglView.h"
#include "views/legacy/VnxFontSet.h"
#include "views/legacy/VnxMessageImport.h"
#include "views/legacy/VnxSettings.h"

namespace orvia {

void CLegacyMessageTranslatorAdapter::ReadMessage(automation::IActiveCanvasView& view, const QString& message,
                                                  const QString& fontFolder)
{
    auto* control = dynamic_cast<CActiveCanvasViewControl*>(&view);
    if (!control)
        return;
    CMfcglView& canvas = control->View();
    auto* fonts = dynamic_cast<legacy::CVnxFontSet*>(Service<ILegacyFontTable>());
    const QString folder = !fontFolder.isEmpty() || !fonts ? fontFolder : fonts->FontFolder();
    QString error;
    const bool read = legacy::ReadVaranoxMessage(
        message, folder, fonts,
        [&canvas](uint32_t number, uintptr_t wParam, std::unique_ptr<MessagePayload> payload) {
            return canvas.OnViewMessage(number, wParam, 0, std::move(payload));
        },
        &error);
    if (!read)
        CLogger::Instance().Log(1, "Plugin", "ReadVaranox: %s", error.toUtf8().constData());
}

void CLegacyMessageTranslatorAdapter::SaveWarningPref(int32_t skip)
{
    legacy::SaveWarningPref(skip != 0);
}

} // namespace orvia
