#include "text/window/TextBlock.h"

#include "text/window/TextBlockMap.h"

CTextBlock::CTextBlock(bool hasChildren)
    : m_pChildren(hasChildren ? std::make_unique<CTextBlockMap>() : nullptr)
{
}

CTextBlock::~CTextBlock()
{
    m_pChildren.reset();
    m_elements.clear();
}
