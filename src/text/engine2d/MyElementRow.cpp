#include "text/engine2d/MyElementRow.h"

#include "platform/text/CodePage.h"
#include "text/engine2d/MyCharObj.h"
#include "text/engine2d/MyDisplayData.h"
#include "text/engine2d/MyElementOL.h"

#include <algorithm>

int32_t CMyElementRow::ElementsOnRow(std::vector<CMyElementObj*>& out, const CMyElementOL& list, bool includeDeleted) const
{
    const size_t before = out.size();
    for (const auto& e : list.Elements()) {
        if (e->Kind() == orvia::engine2d::kElementRowBased || e->Line() != static_cast<int16_t>(m_wKey))
            continue;
        if (!includeDeleted && e->IsDeleted())
            continue;
        out.push_back(e.get());
    }
    return static_cast<int32_t>(out.size() - before);
}

QString CMyElementRow::get_wide_text(const CMyElementOL& list) const
{
    std::vector<CMyElementObj*> elements;
    ElementsOnRow(elements, list);
    QString text;
    for (const CMyElementObj* e : elements) {
        if (e->Kind() == orvia::engine2d::kElementCharacter) {
            const char32_t code = static_cast<const CMyCharObj*>(e)->Code();
            text.append(QString::fromUcs4(&code, 1));
        }
    }
    return text;
}

std::string CMyElementRow::get_text(const CMyElementOL& list) const
{
    return orvia::Utf16ToCp1252(get_wide_text(list));
}

int32_t CMyElementRow::ChangeFont(CMyDisplayData& dd, uint16_t fontId) const
{
    std::vector<CMyElementObj*> elements;
    ElementsOnRow(elements, dd.ElementList(), true);
    int32_t changed = 0;
    for (CMyElementObj* e : elements) {
        if (e->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        auto* c = static_cast<CMyCharObj*>(e);
        c->SetFontId(fontId);
        dd.MeasureChar(*c);
        ++changed;
    }
    if (changed) {
        dd.RecountFonts();
        dd.Touch();
    }
    return changed;
}

int32_t CMyElementRow::GetTabXPos(int32_t index) const
{
    return index >= 0 && index < GetNumberOfTabs() ? m_tabs[static_cast<size_t>(index)] : -1;
}

bool CMyElementRow::AddTab(int32_t x)
{
    if (x < 0 || GetNumberOfTabs() >= kMaxTabs || std::find(m_tabs.begin(), m_tabs.end(), x) != m_tabs.end())
        return false;
    m_tabs.insert(std::upper_bound(m_tabs.begin(), m_tabs.end(), x), x);
    return true;
}

bool CMyElementRow::RemoveTab(int32_t index)
{
    if (index < 0 || index >= GetNumberOfTabs())
        return false;
    m_tabs.erase(m_tabs.begin() + index);
    return true;
}

void CMyElementRow::SetLayout(int32_t top, int32_t height, int32_t ascent, int32_t startX, float textWidth)
{
    m_nTop = top;
    m_nHeight = height;
    m_nAscent = ascent;
    m_nStartX = startX;
    m_fTextWidth = textWidth;
}
