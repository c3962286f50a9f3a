#pragma once

// ITemplateDataRecorder: writes the canvas message as a template data
// message, the small file that names a template description message and
// carries the values of its fields. The canvas came from one when the main
// frame read a template data message into it; the main frame implements
// this port (its reads know the template and walk the fields) and installs
// it as a service. Without it no canvas counts as a template data message.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {

class ITemplateDataRecorder
{
public:
    virtual ~ITemplateDataRecorder() = default;
    // The name of the template description the canvas message was read
    // through; empty when it was not read from a template data message.
    virtual QString GetTemplateName() const = 0;
    // Writes the canvas scene's field values as a template data message of
    // `templateName` into `file`; 0 when written, else the remote-control
    // error code of the refusal.
    virtual int32_t SaveTemplateData(const QString& templateName, const QString& file) = 0;
};

} // namespace orvia
