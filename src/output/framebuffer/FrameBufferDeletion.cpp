// The deletion and replacement of a frame buffer's canvas message: a message
// emptied or deleted with the document, the view angles and the canvas
// view's render context brought along; the canvas refilled after a full
// clear; a read or copied message placed on the canvas.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/GLSelect.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <memory>

namespace orvia {

// The four view angles reset for the message `item` leaves (on the
// context current here, else the canvas view's, lent for it); nothing
// without a canvas view or a document.
void CFrameBuffer::ResetViewAngles(CPlayItem* item)
{
    // The scenes keep no flat-view flag: every record takes the distance of
    // a perspective view, whichever message it was reset for.
    (void)item;
    IOutputCanvasView* view = GetCanvasView();
    if (!view || !GetOutputDocument()) {
        return;
    }
    // The matrices are read back from GL: on the context current here, else
    // on the canvas view's, lent for the reset and given back.
    const bool borrowed = !EglContext::Current() && view->MakeCurrent(true);
    CGL* gl = EglContext::Current() ? GL(ContextTypeWin) : nullptr;
    for (CViewAngle& angle : m_state->viewAngles) {
        angle.Reset(false, gl);
    }
    if (borrowed) {
        view->MakeCurrent(false);
    }
}

void CFrameBuffer::Data::ReleaseHeldObject(CPlayItem& item)
{
    if (!item.GetHeldObject()) {
        return;
    }
    if (owner.IsPlaying()) {
        // A play may still draw it: it leaves the item's reach now and goes
        // with the item.
        item.RetireHeldObject();
        return;
    }
    std::unique_ptr<CPrimitive> held = item.TakeHeldObject();
    if (owner.IsCurrent()) {
        if (IOutputDocument* document = owner.GetOutputDocument()) {
            document->ForgetHeldObject(held.get());
        }
    }
}

void CFrameBuffer::Data::ClearMessagePath(CPlayItem* item)
{
    if (!item) {
        item = owner.GetCurrentItem();
    }
    if (item) {
        item->SetFilePath(QString());
    }
}

bool CFrameBuffer::DeleteScene(int32_t flags, int32_t ignored, CPlayItem* item)
{
    (void)ignored;
    if (!item) {
        item = GetCurrentItem();
    }
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (!scene) {
        return false;
    }
    const bool takeOff = (flags & kDeleteTakeOff) != 0;
    IOutputDocument* document = GetOutputDocument();
    if (document) {
        document->ClearTextEditingPage();
    }
    if (IsCurrent()) {
        ResetViewAngles(item);
        if (document) {
            document->OnSceneClearing(item);
        }
    }
    // A canvas playback draws this buffer's canvas message on its own
    // thread: it ends before the message is emptied or deleted.
    if (IsCanvasPlayActive() || IsCanvasThreadBusy()) {
        SuspendPlayThread();
    }
    // What the message frees of GL goes on a context: the one current here,
    // else the canvas view's, lent for the deletion.
    const bool lent = m_state->LendCanvasContext();
    if (flags & kDeleteHeld) {
        m_state->ReleaseHeldObject(*item);
    }
    const bool forgetPath = takeOff && (flags & kDeleteHeld) != 0;
    if (forgetPath) {
        m_state->ClearMessagePath(item);
    }
    if (takeOff && (flags & kDeleteItem) != 0) {
        if (m_state->canvasManager) {
            m_state->canvasManager->RemoveScene(item);
        }
        DeleteCanvasItem(item);
        // Gone with its scene: nobody after this is handed either.
        item = nullptr;
        scene = nullptr;
    } else {
        try {
            scene->Clear(static_cast<uint32_t>(flags));
        } catch (...) {
            CLogger::Instance().Log(15, "Main", "Clear of SG caused exception in DeleteScene");
        }
    }
    if (document) {
        m_state->TellDocumentSceneDeleted(*document, flags, forgetPath, item, scene);
    }
    m_state->GiveBackCanvasContext(lent);
    return true;
}

bool CFrameBuffer::Data::LendCanvasContext()
{
    if (EglContext* current = EglContext::Current()) {
        CLogger::Instance().Log(3, "FB", "Context %x already current", static_cast<unsigned>(current->Id()));
        return false;
    }
    IOutputCanvasView* view = owner.GetCanvasView();
    return view && view->MakeCurrent(true);
}

void CFrameBuffer::Data::GiveBackCanvasContext(bool lent)
{
    if (!EglContext::Current()) {
        return;
    }
    glFlush();
    // A context the caller had current stays current; only the view's lent
    // one goes back.
    if (lent) {
        if (IOutputCanvasView* view = owner.GetCanvasView()) {
            view->MakeCurrent(false);
        }
    }
}

void CFrameBuffer::Data::TellDocumentSceneDeleted(IOutputDocument& document, int32_t flags, bool forgetPath,
                                            CPlayItem* item, CSceneGraph* scene)
{
    if (forgetPath) {
        try {
            CPlayItem* current = owner.GetCurrentItem();
            const QString path = current ? current->GetFilePath() : QString();
            document.SetActiveScene(path.isEmpty() ? QStringLiteral("Untitled") : path, item);
        } catch (...) {
            CLogger::Instance().Log(7, "Main", "Exception occurred setting active scene after read");
        }
    }
    if (owner.IsCurrent()) {
        try {
            document.OnSceneCleared(flags, scene);
        } catch (...) {
            CLogger::Instance().Log(7, "Main", "Exception occurred deleting previous scene after read");
        }
    }
}

bool CFrameBuffer::DeleteCanvasScene(int32_t flags)
{
    if (!m_state->canvasManager || !m_state->canvasManager->GetCurrentScene()) {
        return false;
    }
    DeleteScene(flags, 0, nullptr);
    if (flags & kDeleteTakeOff) {
        if (flags & kDeleteItem) {
            if (m_state->canvasManager->GetPlayMapSize() == 0) {
                AddSceneToPlayMap(true, 0, true);
            }
        } else {
            ShowCurrentItem(true);
        }
    }
    if (IsCurrent() && m_state->canvasManager->GetCurrentScene()) {
        CPlayItem* item = m_state->canvasManager->GetCurrentItem();
        NotifyViews(kHintOutputsChanged, nullptr);
        NotifyViews(kHintSceneLeavesView, item);
        NotifyViews(kHintSceneArrives, item);
        NotifyViews(kHintSceneChanged, item);
    }
    return true;
}

void CFrameBuffer::PlaceItemOnCanvas(CPlayItem* item, const QString& title, bool replace)
{
    if (!m_state->canvasManager || !item) {
        return;
    }
    if (replace && !m_state->canvasManager->IsSceneListLoading()) {
        m_state->canvasManager->TakeOut(item);
        m_state->canvasManager->DeleteItems(false, nullptr);
    }
    item->SetTitle(title);
    if (m_state->canvasManager->AddScene(item, CSceneManager::kAddBackToCanvas, true) >= 0) {
        m_state->canvasManager->SetCurrentItem(item, false);
    }
}

} // namespace orvia
