#include "app/MainFrameImageHost.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "output/FrameBufferManager.h"

namespace orvia {

int32_t CMainFrameImageHost::GetCurrentFBChannel() const
{
    const CTimelineDoc* document = Service<CTimelineDoc>();
    const IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? manager->GetCurrentNumber() : 0;
}

double CMainFrameImageHost::GetPixelAspect() const
{
    const double aspect = m_frame.GetCanvasStandard().GetPixelAspect();
    return aspect > 0.0 ? aspect : 1.0;
}

bool CMainFrameImageHost::ResolveMessagePath(QString& path, const QString& folder)
{
    return m_frame.ResolveAssetPath(path, folder);
}

QString CMainFrameImageHost::GetMediaFolder(const QString& category) const
{
    return m_frame.GetAssetDirectory(category);
}

void CMainFrameImageHost::MessageBox(const QString& text, const QString& caption)
{
    PromptRequest request = PromptRequest::FromType(text, MB_OK);
    request.caption = caption;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace orvia
