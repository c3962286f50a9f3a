// CFrameBuffer: a take with a cut transition. RenderCutEffect makes a pair
// current and lets the back-end render its transition (RenderEffectFrame;
// the base refreshes its output once); without a pair the take cuts. A
// back-end's transition redraws the frame whose clocks run on
// (RedrawCurrentFrame).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputMainWindow.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

// Whether the back-end's output can show a transition: every back-end
// that shows pictures (HasOutputMode); the plain output window cannot.
bool CFrameBuffer::IsOutputReady() const
{
    // Every back-end that shows pictures (the kinds of HasOutputMode: the
    // light SD model and every hardware or window output).
    const int32_t kind = GetOutputKind();
    return kind >= 2 && kind <= 256 && (kind & (kind - 1)) == 0 && kind != 4;
}

// With a pair: both effects start from their first frame, become the
// current pair (the effect target made when missing) and the back-end
// renders the transition (RenderEffectFrame(1, 0, -1, 0)) while the
// effect-rendering flag is set. Without a pair the take cuts
// (TakeScene). False when the output is not ready.
bool CFrameBuffer::RenderCutEffect(const CutEffectSet* pair)
{
    if (!IsOutputReady())
        return false;
    if (!pair)
        return TakeScene(false);
    // The main window's output window shows the picture the transition starts from.
    if (IOutputMainWindow* window = Service<IOutputMainWindow>())
        window->RepaintOutputWindow();
    if (pair->in)
        pair->in->ResetProgress();
    if (pair->out)
        pair->out->ResetProgress();
    SetCurrentEffectIn(pair->in);
    SetCurrentEffectOut(pair->out);
    if (!GetEffectTarget() && (pair->in || pair->out))
        CreateEffectTarget();
    m_state->effectRendering.store(true);
    const bool rendered = RenderEffectFrame(1, 0, -1, 0);
    m_state->effectRendering.store(false);
    return rendered;
}

// The back-end's rendering of the output during a transition: the base
// refreshes its output once (RefreshOutputIfActive); false when the
// output is not ready.
bool CFrameBuffer::RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    if (!IsOutputReady())
        return false;
    return m_state->RefreshOutputIfActive();
}

bool CFrameBuffer::Data::RefreshOutputIfActive()
{
    if (!owner.GetOutputSceneManager())
        return false;
    // A running output draws its frames itself.
    if (!owner.IsRunning())
        owner.RedrawOutput(false);
    return true;
}

// With a render context of its own and clock or timer windows in the
// current message: the take again, so that the output shows their
// running time. False when there was nothing to redraw.
bool CFrameBuffer::RedrawCurrentFrame()
{
    CPlayItem* item = GetCurrentItem();
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (!scene || !GetRenderContext(false))
        return false;
    if (scene->CountClockWindows(false) + scene->CountTimerWindows(false) == 0)
        return false;
    // The take again, so that the output shows the clocks' running time.
    return TakeScene(false);
}

} // namespace orvia
