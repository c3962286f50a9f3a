#include "automation/appproxies/image/FullScreenTextCapture.h"

#include "automation/elements/RowBasedElementProxy.h"
#include "automation/ports/ActiveCanvasView.h"
#include "document/commands/CommandIds.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

// The text window of a text-window field; null for any other element.
CWindow2D* FieldWindow(CDispatchObject* element)
{
    auto* field = dynamic_cast<CRowBasedElementProxy*>(element);
    CWindow2D* window = nullptr;
    if (field)
        field->ReachField([&](CWindow2D& w, CLegacyRowBased&) { window = &w; });
    return window;
}

} // namespace

CFullScreenTextCapture::CFullScreenTextCapture(IActiveCanvasView* view, CDispatchObject* element) : m_view(view)
{
    if (!Expand(element))
        m_node = nullptr;
}

CFullScreenTextCapture::~CFullScreenTextCapture()
{
    Restore();
}

bool CFullScreenTextCapture::Expand(CDispatchObject* element)
{
    CSceneGraph* scene = m_view ? m_view->CurrentScene() : nullptr;
    if (!scene || !scene->GetFullScreen2DText())
        return false;
    CWindow2D* window = FieldWindow(element);
    CNode* node = window && !window->IsFullScreen() ? window->GetOwnerNode() : nullptr;
    if (!node)
        return false;
    m_view->SelectNode(node);
    m_view->SendCommand(orvia::cmd::ID_MAKE_FULL_SCREEN);
    // A view that did not expand it filed no step: there is nothing to undo
    // after, and the undo must not take back the user's last edit instead.
    if (!window->IsFullScreen())
        return false;
    const int32_t frame = m_view->CurrentFrame();
    CAnimationState* state = node->GetAnimationState(frame, 0);
    m_savedTransparency = state ? state->GetAttribute(attr::Transparency, true) : 0.0;
    if (state)
        state->SetAttribute(attr::Transparency, 0.0);
    node->AddRef();
    m_node = node;
    return true;
}

void CFullScreenTextCapture::Restore()
{
    if (!m_node)
        return;
    CNode* node = m_node;
    m_node = nullptr;
    m_view->Undo(false);
    if (CAnimationState* state = node->GetAnimationState(m_view->CurrentFrame(), 0))
        state->SetAttribute(attr::Transparency, m_savedTransparency);
    node->Release();
}

} // namespace orvia::automation
