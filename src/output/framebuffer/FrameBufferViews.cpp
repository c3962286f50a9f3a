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
#include "platform/prompt/PromptRequest.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

bool CFrameBuffer::HasOwnView() const
{
    const IOutputViews* views = Service<IOutputViews>();
    IOutputCanvasView* view = GetCanvasView();
    return view && views && views->IsOutputView(view);
}

// The buffer gets an output view of its own (ports/OutputViews.h) and
// draws into it; true when it has a view afterwards. When none could be
// made, "Failed to create canvas for FB%d" is logged and shown (stop icon).
bool CFrameBuffer::CreateView()
{
    if (GetCanvasView())
        return true;
    IOutputViews* views = Service<IOutputViews>();
    IOutputCanvasView* view = views ? views->CreateView(*this) : nullptr;
    if (!view) {
        const QString text = QStringLiteral("Failed to create canvas for FB%1").arg(GetNumber());
        CLogger::Instance().Log(7, "Main", "%s", text.toUtf8().constData());
        // The editing-system plug-in has no canvas windows to offer: only
        // the log hears of it there.
        if (!CSceneGraph::IsEditingSystemMode()) {
            PromptRequest request;
            request.text = text;
            request.icon = PromptIcon::Error;
            Prompt(request);
        }
        return false;
    }
    SetCanvasView(view);
    return true;
}

// The buffer lets go of its view (its canvas playback ended first); an
// output view of its own is destroyed, the document's canvas view
// stays. True when it had a view.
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

// The message this buffer added to its canvas itself (AddSceneToPlayMap)
// is reset to the buffer's own standard: its resolution records take
// the buffer's picture, and its frame rate becomes the manager's
// (announced with `announce`). The buffer forgets that it added it.
// False without such a message.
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

// A preview output leaves its preview state: the still it shows of its
// paired output is dropped (shown again with `redraw`). False when it
// held none.
bool CFrameBuffer::EndPreview(bool redraw)
{
    if (!m_state->previewHeld.exchange(false))
        return false;
    if (redraw)
        RedrawOutput(false);
    return true;
}

} // namespace orvia
