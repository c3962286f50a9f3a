// The current message's resolution record, the resolution that applies to a
// message, and a scene manager put in place of the buffer's own.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/PBufferContext.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"

namespace orvia {

// The resolution record of the current message (GetCurrentItem: the
// output's on its play thread, the canvas's elsewhere) becomes
// `standard`; false without a current message.
bool CFrameBuffer::SetCurrentItemResolution(const CS& standard)
{
    CPlayItem* item = GetCurrentItem();
    if (!item) {
        return false;
    }
    item->SetItemResolution(standard);
    return true;
}

// The resolution that applies to `item` (null: the current message):
// its record; without an item or a record, the main frame's canvas
// ("Preference" width, height, pixel aspect and frame rate), without a
// main frame the default record (1 x 1 at 29.97).
void CFrameBuffer::GetResolution(CS* standard, CPlayItem* item)
{
    if (!standard) {
        return;
    }
    if (!item) {
        item = GetCurrentItem();
    }
    if (item && item->GetItemResolution(standard)) {
        return;
    }
    *standard = m_state->GetMainFrameCanvasCS();
}

// The picture size from a render context: a context of `size` (width,
// height; GetCaptureContext) or, with null, the primary one, made for the
// output standard when there is none (GetRenderContext). The buffer's
// width and height become the context's, and `item` (null: the current
// message) takes that size; the context is released again when it was
// not current before. Null (nothing changed) without an item or a
// context; else the context.
CPBufferContext* CFrameBuffer::SetItemSizeFromContext(const int32_t* size, CPlayItem* item)
{
    if (!item) {
        item = GetCurrentItem();
    }
    if (!item) {
        return nullptr;
    }
    // Whether one of this buffer's contexts was current before: only a
    // context made current here is released again.
    const bool wasCurrent = IsOwnContextCurrent();
    CPBufferContext* context = size ? GetCaptureContext(size[0], size[1]) : GetRenderContext(true);
    if (!context) {
        return nullptr;
    }
    int width = 0;
    int height = 0;
    context->GetPbufferSize(&width, &height);
    if (width < 1 || height < 1) {
        return nullptr;
    }
    SetPictureSize(width, height);
    item->SetItemSize(width, height);
    if (!wasCurrent && context->IsCurrent()) {
        context->MakeCurrent(false);
    }
    return context;
}

// Installs `manager` (made for this buffer) as the output scene manager
// (`output`) or the canvas one. The one it replaces ends its play
// thread first; with `deleteOld` it is deleted, else it is handed back
// in `manager`. Refused (false, nothing changed) for no manager, one of
// another buffer or of the other kind, or while a play runs on the
// buffer. Called on the user-interface thread.
bool CFrameBuffer::ReplaceSceneManager(std::unique_ptr<CSceneManager>& manager, bool output, bool deleteOld)
{
    if (!manager || manager->GetFrameBuffer() != this || manager->IsOutputManager() != output) {
        return false;
    }
    // Nothing may still be drawing with the manager that goes.
    if (IsPlaying() || IsRunning() || IsCanvasPlayActive() || IsOutputThreadBusy()
        || (m_state->outputManager && m_state->outputManager->IsPlaying()) || (m_state->canvasManager && m_state->canvasManager->IsPlaying())) {
        return false;
    }
    std::unique_ptr<CSceneManager>& slot = output ? m_state->outputManager : m_state->canvasManager;
    std::unique_ptr<CSceneManager> old = std::move(slot);
    if (old) {
        old->EndPlayThread();
        old->JoinAbandonedThreads();
    }
    if (deleteOld) {
        old.reset();
    }
    slot = std::move(manager);
    manager = std::move(old);
    CLogger::Instance().Log(3, "FB", "FB%d %s scene manager replaced", GetNumber(), output ? "output" : "canvas");
    return true;
}

} // namespace orvia
