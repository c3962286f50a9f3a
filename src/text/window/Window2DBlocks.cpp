// CWindow2D: the text block map of type-on, crawl and roll windows.

#include "text/window/Window2D.h"

#include "text/window/TextBlockMap.h"

CTextBlockMap* CWindow2D::EnsureTextBlocks()
{
    if (!m_pTextBlocks)
        m_pTextBlocks = OwnedPtr<CTextBlockMap>(new CTextBlockMap(), [](CTextBlockMap* map) { delete map; });
    return m_pTextBlocks.get();
}
