// CWindow2D: the primitive operations through which the scene and the
// program reach a text window without knowing its class: updates held while
// the scene is on air, the rebuild request, the object that shows the window
// as a texture, showing and hiding, and the preparation of a placed window.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/dispatch/HResult.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "text/ports/TextWindowView.h"
#include "text/window/2DTextMgr.h"

// A text manager, dynamic text, kind Text, Crawl or Roll, and an output
// that plays fields.
bool CWindow2D::Data::TakesPendingUpdates() const
{
    if (!textMgr || !owner.IsDynamic())
        return false;
    if (kind != kText && kind != kCrawl && kind != kRoll)
        return false;
    const orvia::ISceneOutput* output = owner.GetFrameBuffer();
    return output && output->IsFieldPlay();
}

// The pending-update trio goes to the text manager while the window draws
// through it (TakesPendingUpdates): DeferUpdate starts a batch (S_OK),
// ApplyPendingUpdate places it (S_OK, or S_FALSE with nothing pending),
// HasPendingUpdate answers whether a batch waits. Otherwise E_FAIL,
// E_FAIL and false.
int32_t CWindow2D::DeferUpdate(int32_t, int32_t, int32_t, void*)
{
    if (!m_state->TakesPendingUpdates())
        return orvia::E_FAIL;
    m_state->textMgr->BeginBatch();
    return orvia::S_OK;
}

int32_t CWindow2D::ApplyPendingUpdate()
{
    if (!m_state->TakesPendingUpdates())
        return orvia::E_FAIL;
    return m_state->textMgr->FlushPending() ? orvia::S_OK : orvia::S_FALSE;
}

bool CWindow2D::HasPendingUpdate()
{
    return m_state->TakesPendingUpdates() && m_state->textMgr->IsBatching();
}

// The rebuild of the base, then the window's texture filter (its
// cached filter word) handed to the glyph cache.
void CWindow2D::RequestRebuild()
{
    CPrimitive::RequestRebuild();
    m_state->SetGlyphTextureFilter(static_cast<uint32_t>(GetIntProperty(false)));
}

// The primitive of the first node of the scene that shows this window's
// node as an object texture; null without node, scene or such a node.
CPrimitive* CWindow2D::GetTextureOwner()
{
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = GetSceneGraph();
    if (!node || !scene)
        return nullptr;
    CNode* user = scene->FindObjectTextureUser(node);
    return user ? user->GetPrimitive() : nullptr;
}

// Shown while the scene runs: the regions' display-thread data first; then
// the base; then the scroll bars follow (updated when shown, hidden when not).
void CWindow2D::SetVisible(bool visible, int32_t flags)
{
    // Shown on air: the regions take the text handed to them meanwhile first.
    const CSceneGraph* scene = GetSceneGraph();
    if (visible && scene && scene->IsRunning())
        m_state->FlushRowUpdates();
    CPrimitive::SetVisible(visible, flags);
    if (visible)
        UpdateScrollBarVisibility();
    else
        HideScrollBars();
}

// A window whose node plays another transformation than the scene's set
// is laid out by its view (its answer); otherwise the base.
bool CWindow2D::Prepare()
{
    CNode* node = GetOwnerNode();
    const CSceneGraph* scene = GetSceneGraph();
    if (node && scene && m_state->parentView && node->GetTransformationName() != scene->GetTransformSetName())
        return m_state->parentView->LayOutForNode(*this, *node);
    return CPrimitive::Prepare();
}
