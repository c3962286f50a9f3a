#include "objects2d/ports/ImageHost.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <atomic>

namespace orvia {

namespace {

std::atomic<IImageHost*> g_host{nullptr};

} // namespace

IImageHost* GetImageHost()
{
    return g_host.load();
}

void SetImageHost(IImageHost* host)
{
    g_host.store(host);
}

int32_t ImageHostChannel()
{
    IImageHost* host = GetImageHost();
    return host ? host->GetCurrentFBChannel() : 0;
}

double ImageHostPixelAspect()
{
    IImageHost* host = GetImageHost();
    return host ? host->GetPixelAspect() : 1.0;
}

bool ImageHostResolvePath(QString& path, const QString& folder)
{
    IImageHost* host = GetImageHost();
    return host ? host->ResolveMessagePath(path, folder) : true;
}

void ImageHostMessageBox(const QString& text, const QString& caption)
{
    if (IImageHost* host = GetImageHost()) {
        host->MessageBox(text, caption);
        return;
    }
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.defaultAnswer = IDOK;
    PromptService::Instance().Prompt(request);
}

} // namespace orvia
