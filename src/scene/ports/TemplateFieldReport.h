#pragma once

// orvia::ITemplateFieldReport: where a template field collection of a
// message reports the fields that take external updates: the remote
// command processor's request for external data (its X command). The
// application installs it as a service over the remote interface; without
// it nothing is reported.

#include <cstdint>

#include <QString>

namespace orvia {

class ITemplateFieldReport
{
public:
    virtual ~ITemplateFieldReport() = default;

    // Opens a report for the message (its file name without folder and
    // extension, usually its number) with its description.
    virtual void BeginFieldReport(const QString& messageName, const QString& description) = 0;
    // A field, by its name.
    virtual void AddNamedReportField(const QString& name) = 0;
};

} // namespace orvia
