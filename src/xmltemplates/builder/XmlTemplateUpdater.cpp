#include "xmltemplates/builder/XmlTemplateUpdater.h"
#include "platform/services/ServiceSlot.h"
#include "xmltemplates/builder/SceneBuilder.h"

namespace orvia::xmltemplates {

int32_t CXmlTemplateUpdater::Run(pel::CElement& document, QString* errorText, int32_t* errorCode)
{
    // The canvas document the active canvas view shows (null without one).
    CSceneBuilder builder(&document, Service<CTimelineDoc>());
    const bool built = builder.BuildScene();
    *errorText = builder.GetErrorString();
    *errorCode = builder.GetErrorCode();
    return built ? 0 : builder.GetErrorCode();
}

} // namespace orvia::xmltemplates
