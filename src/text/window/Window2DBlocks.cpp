// CWindow2D: the text block map of type-on, crawl and roll windows.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "text/window/TextBlockMap.h"

// The window's text block map, made (empty) when it has none.
CTextBlockMap* CWindow2D::EnsureTextBlocks()
{
    if (!m_state->textBlocks)
        m_state->textBlocks = Data::OwnedPtr<CTextBlockMap>(new CTextBlockMap(), [](CTextBlockMap* map) { delete map; });
    return m_state->textBlocks.get();
}
