#include "remote/ApplyVLSettings.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "remote/RemoteSettings.h"
#include "remote/VLPortManager.h"

#include <QString>

int32_t ApplyVLSettings(const RemoteSettings& values, CRegistryStore& store, CVLPortManager& ports)
{
    if (!values.Write(store))
        return 0;
    if (!ports.Apply(values)) {
        orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QString::fromStdString(ports.Label()), orvia::MB_OK | orvia::MB_ICONINFORMATION | orvia::MB_TOPMOST);
        request.caption = QStringLiteral("Cannot initialize port!");
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    }
    return 1;
}
