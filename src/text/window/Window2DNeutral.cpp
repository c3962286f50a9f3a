// CWindow2D: the drawing, motion, enable and update operations whose
// behaviour is built with the text window's rendering, the crawl and roll
// layout, the text blocks and the template updates. Until then each answers
// neutrally (the base primitive's behaviour, false, null or E_FAIL), as the
// base primitive does for its own services that are not built yet. Each
// operation moves out of this file into its own when it is built.

#include "text/window/Window2D.h"

#include "text/engine2d/LegacyRowBased.h"

void CWindow2D::ResetEffects()
{
    CPrimitive::ResetEffects();
}

bool CWindow2D::HasDynamicText() const
{
    return false;
}

bool CWindow2D::OnFrameReached(int32_t)
{
    return true;
}

void CWindow2D::CollectTextureNames(QStringList* names)
{
    CollectEffectTextureNames(names);
}

void* CWindow2D::GetNameSpaceMap(int32_t)
{
    return nullptr;
}

bool CWindow2D::SetValueText(const QString&, int32_t)
{
    return false;
}

QString CWindow2D::GetValueTextW(CLegacyRowBased* rowBased) const
{
    return rowBased ? rowBased->GetUnicodeText(true, 13) : QString();
}

bool CWindow2D::CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t)
{
    m_pParentWnd = parent;
    if (size && size->x > 0 && size->y > 0) {
        m_rcWindow = {0, 0, size->x, size->y};
        m_wnd.Resize(m_rcWindow);
    }
    return parent != nullptr;
}

bool CWindow2D::DrawTextBlocks(uint8_t, CAnimationState*, const Rect32*, CGL*)
{
    return false;
}

bool CWindow2D::DrawBlockBackground(CTextBlock*, bool, CGL*)
{
    return false;
}
