#include "devices/zarn/ZarnErrors.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <QCoreApplication>

namespace orvia::devices {

namespace {

constexpr int32_t kZarnReportLevel = 7;

} // namespace

QString ZarnErrorText(int32_t status, const QString& message)
{
    if (status != 0)
        return QStringLiteral("\n ZARN Error: status (%1) : %2 \n").arg(status).arg(message);
    return QStringLiteral("\n Orvia Error : %1 \n").arg(message);
}

void ReportZarnError(int32_t status, const QString& message)
{
    const QString text = ZarnErrorText(status, message);
    CLogger::Instance().Log(kZarnReportLevel, "Main", "%s", qPrintable(text.trimmed()));
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Error;
    if (!QCoreApplication::instance())
        request.caption = QStringLiteral("GPI Error!");
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace orvia::devices
