// CWindow2D: the text manager that draws dynamic crawl and roll text, fed
// with the quads of the window's text regions.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "text/window/2DTextMgr.h"
#include "text/window/Window2DQuadSource.h"

// The window's text manager, made when it has none.
C2DTextMgr* CWindow2D::EnsureTextMgr()
{
    if (!m_state->quadSource)
        m_state->quadSource = std::make_unique<CWindow2DQuadSource>(*this);
    if (!m_state->textMgr)
        m_state->textMgr = Data::OwnedPtr<C2DTextMgr>(new C2DTextMgr(this, m_state->quadSource.get()),
                                          [](C2DTextMgr* mgr) { delete mgr; });
    return m_state->textMgr.get();
}

// Dynamic, and the text manager holds text.
bool CWindow2D::HasDynamicText() const
{
    return IsDynamic() && m_state->textMgr && m_state->textMgr->CountBuffers() > 0;
}
