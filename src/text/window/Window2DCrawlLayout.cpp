// CWindow2D: the text manager that draws dynamic crawl and roll text.

#include "text/window/Window2D.h"

#include "text/window/2DTextMgr.h"

C2DTextMgr* CWindow2D::EnsureTextMgr()
{
    if (!m_pTextMgr)
        m_pTextMgr = OwnedPtr<C2DTextMgr>(new C2DTextMgr(this, nullptr), [](C2DTextMgr* mgr) { delete mgr; });
    return m_pTextMgr.get();
}
