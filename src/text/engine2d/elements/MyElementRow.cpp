#include "text/engine2d/elements/MyElementRow.h"

#include "platform/codepages/CodePage.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"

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
    CRowTab tab;
    tab.x = x;
    return AddTab(tab);
}

bool CMyElementRow::AddTab(const CRowTab& tab)
{
    if (tab.x < 0 || tab.x > kMaxTabX || GetNumberOfTabs() >= kMaxTabs
        || std::find(m_tabs.begin(), m_tabs.end(), tab.x) != m_tabs.end())
        return false;
    const auto at = std::upper_bound(m_tabs.begin(), m_tabs.end(), tab.x);
    m_tabRecords.insert(m_tabRecords.begin() + (at - m_tabs.begin()), tab);
    m_tabs.insert(at, tab.x);
    return true;
}

CRowTab* CMyElementRow::GetTab(int32_t index)
{
    return index >= 0 && index < GetNumberOfTabs() ? &m_tabRecords[static_cast<size_t>(index)] : nullptr;
}

const CRowTab* CMyElementRow::GetTab(int32_t index) const
{
    return const_cast<CMyElementRow*>(this)->GetTab(index);
}

int32_t CMyElementRow::SortTabs(int32_t keep)
{
    std::vector<std::pair<CRowTab, bool>> tabs;
    for (size_t i = 0; i < m_tabRecords.size(); ++i) {
        CRowTab t = m_tabRecords[i];
        t.x = std::clamp(t.x, 0, kMaxTabX);
        if (t.justification < CRowTab::kTabNone || t.justification > CRowTab::kTabDecimal)
            t.justification = CRowTab::kTabNone;
        t.autoErase = t.autoErase ? 1 : 0;
        tabs.emplace_back(t, static_cast<int32_t>(i) == keep);
    }
    // The kept record first among equals, so that it wins a tie.
    std::stable_sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) {
        return a.first.x != b.first.x ? a.first.x < b.first.x : (a.second && !b.second);
    });
    m_tabs.clear();
    m_tabRecords.clear();
    int32_t kept = -1;
    for (const auto& [t, isKept] : tabs) {
        if (!m_tabs.empty() && m_tabs.back() == t.x)
            continue;
        if (isKept)
            kept = static_cast<int32_t>(m_tabs.size());
        m_tabs.push_back(t.x);
        m_tabRecords.push_back(t);
    }
    return kept;
}

void CMyElementRow::SetLayout(int32_t top, int32_t height, int32_t ascent, int32_t startX, float textWidth)
{
    m_nTop = top;
    m_nHeight = height;
    m_nAscent = ascent;
    m_nStartX = startX;
    m_fTextWidth = textWidth;
}
