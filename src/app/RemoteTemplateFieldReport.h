#pragma once

// orvia::CRemoteTemplateFieldReport: the template field collections' report
// (orvia::ITemplateFieldReport) as the remote command processor's request
// for external data: the header opens its X command (a message named by a
// number gives that number, any other 0), each field joins it by name.

#include "scene/ports/TemplateFieldReport.h"

class CVLCmdProcess;

namespace orvia {

class CRemoteTemplateFieldReport : public ITemplateFieldReport
{
public:
    explicit CRemoteTemplateFieldReport(CVLCmdProcess& processor) : m_processor(processor) {}

    void BeginFieldReport(const QString& messageName, const QString& description) override;
    void AddNamedReportField(const QString& name) override;

private:
    CVLCmdProcess& m_processor;
};

} // namespace orvia
