// CFrameBuffer: its own output view (made and destroyed through the views
// port), and the state the manager sets and reads when the buffer becomes
// current: scene-length mode, the message it added itself reset to its
// standard, the end of a preview still.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/FrameBufferManager.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputViews.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

bool CFrameBuffer::HasOwnView() const
{
    const IOutputViews* views = Service<IOutputViews>();
    IOutputCanvasView* view = GetCanvasView();
    return view && views && views->IsOutputView(view);
}

bool CFrameBuffer::CreateView()
{
    if (GetCanvasView())
        return true;
    IOutputViews* views = Service<IOutputViews>();
    IOutputCanvasView* view = views ? views->CreateView(*this) : nullptr;
    if (!view) {
        CLogger::Instance().Log(7, "Main", "Failed to create canvas for FB%d", GetNumber());
        return false;
    }
    SetCanvasView(view);
    return true;
}

bool CFrameBuffer::DestroyView()
{
    IOutputCanvasView* view = GetCanvasView();
    if (!view)
        return false;
    // A playback draws with the view: it ends before the view goes.
    if (IsCanvasPlayActive() || IsCanvasThreadBusy())
        SuspendPlayThread();
    IOutputViews* views = Service<IOutputViews>();
    const bool own = views && views->IsOutputView(view);
    SetCanvasView(nullptr);
    if (own)
        views->DestroyView(view);
    return true;
}

void CFrameBuffer::SetSceneLengthMode(bool on, bool notify)
{
    m_state->sceneLengthMode.store(on);
    if (on) {
        CSceneManager* canvas = GetCanvasSceneManager();
        if (const CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr)
            SetEndFrame(item->GetPlayLength());
    }
    if (notify) {
        if (IOutputCanvasView* view = GetCanvasView())
            view->Invalidate();
    }
}

bool CFrameBuffer::ResetAddedScene(bool announce)
{
    CSceneGraph* added = GetLastAddedScene();
    CSceneManager* canvas = GetCanvasSceneManager();
    CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    if (!added || !item || item->GetScene() != added)
        return false;
    CS standard;
    GetCS(&standard);
    item->SetItemStandard(standard);
    item->SetItemResolution(standard);
    if (announce && m_state->manager && standard.frameRate > 0.0f)
        m_state->manager->SetOutputFrameRate(standard.frameRate);
    m_state->lastAddedScene.store(nullptr);
    return true;
}

bool CFrameBuffer::EndPreview(bool redraw)
{
    if (!m_state->previewHeld.exchange(false))
        return false;
    if (redraw)
        RedrawOutput(false);
    return true;
}

} // namespace orvia
