#include "text/window/GDIScroll.h"

#include "text/ports/TextWindowView.h"
#include "text/window/Window2D.h"

#include <algorithm>

CGDIScroll::~CGDIScroll()
{
    if (m_pParent)
        m_pParent->RemoveScrollBar(*this);
}

bool CGDIScroll::Create(int32_t style, const Rect32& rect, orvia::ITextWindowView* parent, int32_t id)
{
    if (!parent)
        return false;
    if (m_pParent && m_pParent != parent)
        m_pParent->RemoveScrollBar(*this);
    m_pParent = parent;
    m_nStyle = style == kVertical ? kVertical : kHorizontal;
    m_nId = id;
    m_rect = rect;
    m_nMin = m_nMax = m_nPos = 0;
    m_bShown = false;
    Changed();
    return true;
}

void CGDIScroll::MoveWindow(const Rect32& rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    Changed();
}

void CGDIScroll::SetScrollRange(int32_t minimum, int32_t maximum)
{
    if (maximum < minimum)
        std::swap(minimum, maximum);
    if (minimum == m_nMin && maximum == m_nMax)
        return;
    m_nMin = minimum;
    m_nMax = maximum;
    Changed();
}

int32_t CGDIScroll::SetScrollPos(int32_t position)
{
    const int32_t previous = m_nPos;
    if (position != m_nPos) {
        m_nPos = position;
        Changed();
    }
    return previous;
}

void CGDIScroll::SetSteps(int32_t line, int32_t page)
{
    line = std::max(line, 1);
    page = std::max(page, 1);
    if (line == m_nLine && page == m_nPage)
        return;
    m_nLine = line;
    m_nPage = page;
    Changed();
}

void CGDIScroll::ShowScrollBar(bool show)
{
    if (show == m_bShown)
        return;
    m_bShown = show;
    Changed();
}

void CGDIScroll::HScroll(int32_t code, int32_t position)
{
    if (m_pOwner)
        m_pOwner->ScrollHorizontal(code, position, true);
}

void CGDIScroll::VScroll(int32_t code, int32_t position)
{
    if (m_pOwner)
        m_pOwner->ScrollVertical(code, position, true);
}

void CGDIScroll::Changed()
{
    if (m_pParent)
        m_pParent->UpdateScrollBar(*this);
}
