// CWindow2D: the text manager that draws dynamic crawl and roll text, fed
// with the quads of the window's text regions.

#include "text/window/Window2D.h"

#include "text/window/2DTextMgr.h"
#include "text/window/Window2DQuadSource.h"

C2DTextMgr* CWindow2D::EnsureTextMgr()
{
    if (!m_pQuadSource)
        m_pQuadSource = std::make_unique<CWindow2DQuadSource>(*this);
    if (!m_pTextMgr)
        m_pTextMgr = OwnedPtr<C2DTextMgr>(new C2DTextMgr(this, m_pQuadSource.get()),
                                          [](C2DTextMgr* mgr) { delete mgr; });
    return m_pTextMgr.get();
}

bool CWindow2D::HasDynamicText() const
{
    return IsDynamic() && m_pTextMgr && m_pTextMgr->CountBuffers() > 0;
}
