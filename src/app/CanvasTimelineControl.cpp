#include "app/CanvasTimelineControl.h"

#include "app/OrviaApp.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "views/MfcglView.h"

namespace orvia {

bool CCanvasTimelineControl::IsFrameBufferPlaying() const
{
    if (const CMfcglView* view = m_app.GetCanvasView())
        return view->IsFrameBufferPlaying();
    const CTimelineDoc* document = m_app.GetTimelineDoc();
    const auto* buffer = document ? dynamic_cast<const CFrameBuffer*>(document->GetFrameBuffer()) : nullptr;
    return buffer && buffer->IsPlaying();
}

double CCanvasTimelineControl::GetFramesPerSecond() const
{
    const double rate = m_app.GetCurrentTime().GetFramesPerSecond();
    return rate > 0.0 ? rate : kDefaultFramesPerSecond;
}

CSceneGraph* CCanvasTimelineControl::GetShownScene() const
{
    if (const CMfcglView* view = m_app.GetCanvasView())
        return view->GetCurrentScene();
    CTimelineDoc* document = m_app.GetTimelineDoc();
    return document ? document->GetCurrentScene() : nullptr;
}

void CCanvasTimelineControl::SetMixDisplayOptions(bool first, bool second)
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->SetMixDisplayOptions(first, second);
}

} // namespace orvia
