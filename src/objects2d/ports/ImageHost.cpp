#include "objects2d/ports/ImageHost.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

namespace orvia {

int32_t ImageHostChannel()
{
    IImageHost* host = Service<IImageHost>();
    return host ? host->GetCurrentFBChannel() : 0;
}

double ImageHostPixelAspect()
{
    IImageHost* host = Service<IImageHost>();
    return host ? host->GetPixelAspect() : 1.0;
}

bool ImageHostResolvePath(QString& path, const QString& folder)
{
    IImageHost* host = Service<IImageHost>();
    return host ? host->ResolveMessagePath(path, folder) : true;
}

void ImageHostMessageBox(const QString& text, const QString& caption)
{
    if (IImageHost* host = Service<IImageHost>()) {
        host->MessageBox(text, caption);
        return;
    }
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.defaultAnswer = IDOK;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

bool ImageHostEnableTemplate(CSceneGraph& scene, const SceneBackgroundRecord& background)
{
    IImageHost* host = Service<IImageHost>();
    return host && host->EnableTemplate(scene, background);
}

} // namespace orvia
