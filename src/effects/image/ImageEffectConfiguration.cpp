// The configuring state of an image effect and the canvas preview its modal
// settings dialogs drive.

#include "effects/image/ImageEffect.h"

#include "effects/ports/EffectPreviewCanvas.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace orvia {

void CImageEffect::SetConfiguring(bool on)
{
    m_configuring = on && m_owner != nullptr;
}

bool CImageEffect::ShowFrame(int32_t frame)
{
    if (!m_configuring || !m_owner)
        return false;
    if (IEffectCanvasView* view = Service<IEffectCanvasView>())
        view->GoToFrame(frame);
    return true;
}

bool CImageEffect::PreviewFrame(int32_t frameOffset, double value, bool force, bool moveFrame)
{
    if (!m_configuring || (value == m_previewValue && !force))
        return false;
    m_previewValue = value;
    IEffectCanvasView* view = Service<IEffectCanvasView>();
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    if (view && node) {
        if (moveFrame)
            ShowFrame(node->GetStartFrame() + frameOffset);
        view->Repaint();
    }
    return true;
}

} // namespace orvia
