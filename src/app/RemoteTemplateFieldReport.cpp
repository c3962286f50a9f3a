#include "app/RemoteTemplateFieldReport.h"

#include "remote/VLCmdProcess.h"

namespace orvia {

void CRemoteTemplateFieldReport::BeginFieldReport(const QString& messageName, const QString& description)
{
    bool numeric = false;
    const int32_t number = messageName.toInt(&numeric);
    m_processor.BeginXCommand(numeric && number >= 0 ? number : 0, description.toStdString());
}

void CRemoteTemplateFieldReport::AddNamedReportField(const QString& name)
{
    m_processor.AddXText(name.toStdString());
}

} // namespace orvia
