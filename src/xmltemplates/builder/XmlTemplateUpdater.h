#pragma once

// CXmlTemplateUpdater: the template update job that the root object's
// XMLUpdate runs on a parsed XML description: one scene builder on the
// canvas document, its result code and text handed back. Installed by the
// application at start-up as automation's IXmlTemplateUpdate.

#include "automation/ports/XmlTemplateUpdate.h"

namespace orvia::xmltemplates {

class CXmlTemplateUpdater : public automation::IXmlTemplateUpdate
{
public:
    // 0 when the build completed, else its result code.
    int32_t Run(pel::CElement& document, QString* errorText, int32_t* errorCode) override;
};

} // namespace orvia::xmltemplates
