#include "media/export/ExportReporter.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <utility>

namespace orvia {

CExportReporter::CExportReporter(bool interactive, MessageBox box)
    : m_interactive(interactive), m_box(std::move(box))
{
}

int32_t CExportReporter::ReportExportMessage(const char* message) const
{
    return ReportExportMessageW(QString::fromLocal8Bit(message ? message : ""));
}

int32_t CExportReporter::ReportExportMessageW(const QString& message) const
{
    CLogger::Instance().Log(7, "Main", "%s", message.toUtf8().constData());
    if (!m_interactive)
        return IDOK;
    if (m_box)
        return m_box(message);
    return ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(message, MB_OK | MB_ICONEXCLAMATION));
}

} // namespace orvia
