#pragma once

// IXmlTemplateUpdate: the template update job that XMLUpdate runs on a
// parsed XML description: the scenes and nodes of the active canvas view's
// document take the values it names.
//
// Implemented by: xmltemplates/builder/XmlTemplateUpdater (the scene
// builder), installed by the application at start-up.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia::pel {
class CElement;
}

namespace orvia::automation {

class IXmlTemplateUpdate
{
public:
    virtual ~IXmlTemplateUpdate() = default;
    // Runs the update on `document` (the parsed description, the caller's);
    // 0 when it succeeded, else its error code. `errorText` and
    // `errorCode` receive the job's error text and code in both outcomes.
    virtual int32_t Run(pel::CElement& document, QString* errorText, int32_t* errorCode) = 0;
};

inline IXmlTemplateUpdate* XmlTemplateUpdate()
{
    return Service<IXmlTemplateUpdate>();
}

} // namespace orvia::automation
