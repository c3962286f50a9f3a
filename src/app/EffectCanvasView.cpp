#include "app/EffectCanvasView.h"

#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

void CEffectCanvasView::GoToFrame(int32_t frame)
{
    if (ICanvasView* view = Service<ICanvasView>())
        view->SetCurrentFrame(frame);
}

void CEffectCanvasView::Repaint()
{
    if (ICanvasView* view = Service<ICanvasView>())
        view->DrawNow();
}

} // namespace orvia
