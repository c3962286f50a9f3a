#include "mainframe/OutputControlDefaults.h"

#include "document/TimelineDoc.h"
#include "document/ports/OutputChannelControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/preview/FrameBufferPreview.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferWindow.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

IFrameBufferManager* Manager()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    return document ? document->GetFrameBufferMgr() : nullptr;
}

// The channel control of the real outputs (FrameBufferChannelControl.h)
// while the application has installed it.
IOutputChannelControl* Channels()
{
    return Service<IOutputChannelControl>();
}

// Every frame buffer of the document's manager.
template <typename Visit>
void ForEachFrameBuffer(Visit visit)
{
    IFrameBufferManager* manager = Manager();
    if (!manager)
        return;
    for (int32_t number = 0; number < manager->GetCount(); ++number) {
        if (auto* buffer = dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number)))
            visit(*buffer);
    }
}

// The document's manager with its per-output views, when it is one.
CFrameBufferMgr* ViewManager()
{
    return dynamic_cast<CFrameBufferMgr*>(Manager());
}

} // namespace

void COutputControlDefaults::SaveFrameBufferViews()
{
    if (CFrameBufferMgr* manager = ViewManager())
        manager->SaveFrameBufferViews(true);
    ForEachFrameBuffer([](CFrameBuffer& buffer) {
        if (auto* window = dynamic_cast<CFrameBufferWindow*>(&buffer))
            window->SaveOutputWindowPlacement();
    });
}

void COutputControlDefaults::SetClonePreview(bool on)
{
    ForEachFrameBuffer([on](CFrameBuffer& buffer) {
        if (on) {
            buffer.ShowPreviewClone();
        } else if (CVirtualOutputWnd* clone = buffer.GetPreview().GetCloneWindow()) {
            // A closed clone is made again by the next request.
            clone->Close();
        }
    });
}

int32_t COutputControlDefaults::GetRole(int32_t number)
{
    IOutputChannelControl* channels = Channels();
    return channels ? channels->GetRole(number) : 1;
}

int32_t COutputControlDefaults::GetOutputKind(CFrameBuffer& buffer)
{
    return buffer.GetOutputKind();
}

bool COutputControlDefaults::HasOverlay(CFrameBuffer& buffer)
{
    return buffer.GetOutputSceneManager() != nullptr;
}

bool COutputControlDefaults::CanTransferToOutput(CFrameBuffer& buffer)
{
    if (buffer.GetOutputSceneManager())
        return true;
    const IFrameBufferManager* manager = Manager();
    return manager && manager->GetPairedOutput(buffer);
}

bool COutputControlDefaults::PlayWithEffects(CFrameBuffer& buffer, const void* playlistLine)
{
    (void)playlistLine;
    CSceneManager* canvas = buffer.GetCanvasSceneManager();
    if (canvas && canvas->GetActiveItem())
        return buffer.TakeScene(false);
    CSceneManager* output = buffer.GetOutputSceneManager();
    return output && output->RestartPlay();
}

bool COutputControlDefaults::StopScenes(CFrameBuffer& buffer)
{
    if (!buffer.IsRunning() && !buffer.IsPlaying())
        return false;
    buffer.SetStopRequested(true);
    buffer.SetCancelRequested(true);
    buffer.GetAsyncStopEvent().Set();
    return true;
}

int32_t COutputControlDefaults::GetLastNumber()
{
    if (IOutputChannelControl* channels = Channels())
        return channels->GetLastNumber();
    IFrameBufferManager* manager = Manager();
    return manager ? manager->GetCount() - 1 : -1;
}

bool COutputControlDefaults::ActivateFrameBuffer(int32_t number)
{
    IFrameBufferManager* manager = Manager();
    if (IOutputChannelControl* channels = Channels(); channels && manager && manager->GetCurrentNumber() != number)
        channels->SelectFrameBuffer(number, 1, 1);
    return manager && manager->GetCurrentNumber() == number;
}

bool COutputControlDefaults::SwapFrameBuffers(int32_t first, int32_t second)
{
    IOutputChannelControl* channels = Channels();
    return channels && channels->SwapContents(first, second);
}

void COutputControlDefaults::SetDisplayAllFrameBuffers(bool all)
{
    m_displayAll = all;
    if (CFrameBufferMgr* manager = ViewManager())
        manager->ShowOutputViews(all);
}

bool COutputControlDefaults::GetDisplayAllFrameBuffers() const
{
    const CFrameBufferMgr* manager = ViewManager();
    return manager ? manager->GetOutputViewsShown() : m_displayAll;
}

} // namespace orvia
