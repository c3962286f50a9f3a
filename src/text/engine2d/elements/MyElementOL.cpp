#include "text/engine2d/elements/MyElementOL.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <algorithm>
#include <unordered_map>

CMyElementOL::CMyElementOL() = default;
CMyElementOL::~CMyElementOL() = default;

CMyElementObj* CMyElementOL::At(int32_t index) const
{
    return index >= 0 && index < GetCount() ? m_elements[static_cast<size_t>(index)].get() : nullptr;
}

int32_t CMyElementOL::IndexOf(const CMyElementObj* element) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].get() == element)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CMyElementObj* CMyElementOL::Insert(int32_t index, std::unique_ptr<CMyElementObj> element)
{
    if (!element)
        return nullptr;
    index = std::clamp(index, 0, GetCount());
    CMyElementObj* raw = element.get();
    m_elements.insert(m_elements.begin() + index, std::move(element));
    if (raw->Kind() == orvia::engine2d::kElementRowBased)
        m_regions.push_back(static_cast<CLegacy2DElement*>(raw));
    return raw;
}

std::unique_ptr<CMyElementObj> CMyElementOL::Remove(int32_t index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    std::unique_ptr<CMyElementObj> element = std::move(m_elements[static_cast<size_t>(index)]);
    m_elements.erase(m_elements.begin() + index);
    if (element->Kind() == orvia::engine2d::kElementRowBased)
        std::erase(m_regions, static_cast<CLegacy2DElement*>(element.get()));
    return element;
}

void CMyElementOL::RemoveAll()
{
    m_regions.clear();
    m_elements.clear();
}

void CMyElementOL::Swap(CMyElementOL& other) noexcept
{
    m_elements.swap(other.m_elements);
    m_regions.swap(other.m_regions);
}

CLegacyRowBased* CMyElementOL::GetTextRegionPtr(int32_t region) const
{
    CLegacy2DElement* element = Get2DElementForTemplate(region);
    return element ? element->RowBased() : nullptr;
}

CLegacy2DElement* CMyElementOL::Get2DElementForTemplate(int32_t region) const
{
    if (region < 1 || region >= GetNumberOfTextRegions())
        return nullptr;
    return m_regions[static_cast<size_t>(region - 1)];
}

int32_t CMyElementOL::RegionOf(const CLegacyRowBased* rowBased) const
{
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (m_regions[i]->RowBased() == rowBased)
            return static_cast<int32_t>(i) + 1;
    }
    return -1;
}

bool CMyElementOL::CheckSort(const std::vector<uint16_t>& rowOrder)
{
    std::unordered_map<int32_t, size_t> rank;
    for (size_t i = 0; i < rowOrder.size(); ++i)
        rank[rowOrder[i]] = i;
    std::unordered_map<const CMyElementObj*, size_t> regionRank;
    for (size_t i = 0; i < m_regions.size(); ++i)
        regionRank[m_regions[i]] = i;
    auto key = [&](const std::unique_ptr<CMyElementObj>& e) -> std::pair<size_t, size_t> {
        if (e->Kind() == orvia::engine2d::kElementRowBased)
            return {rowOrder.size() + 1, regionRank[e.get()]};
        auto it = rank.find(e->Line());
        return {it == rank.end() ? rowOrder.size() : it->second, 0};
    };
    const bool sorted = std::is_sorted(m_elements.begin(), m_elements.end(),
                                       [&](const auto& a, const auto& b) { return key(a) < key(b); });
    if (sorted)
        return false;
    std::stable_sort(m_elements.begin(), m_elements.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return true;
}

bool CMyElementOL::CheckSort(const CMyDisplayData& data)
{
    return CheckSort(data.RowOrder());
}

int32_t CMyElementOL::WithinRow(int16_t line, std::vector<CMyElementObj*>& out) const
{
    const size_t before = out.size();
    for (const auto& e : m_elements) {
        if (e->Kind() != orvia::engine2d::kElementRowBased && e->Line() == line)
            out.push_back(e.get());
    }
    return static_cast<int32_t>(out.size() - before);
}

bool CMyElementOL::GetLastInRow(const CMyElementObj* element) const
{
    const int32_t index = IndexOf(element);
    if (index < 0)
        return false;
    for (int32_t i = index + 1; i < GetCount(); ++i) {
        const CMyElementObj* e = At(i);
        if (e->Kind() == orvia::engine2d::kElementRowBased || e->IsDeleted())
            continue;
        return e->Line() != element->Line();
    }
    return true;
}

CMyElementObj* CMyElementOL::GetPrevNonDel(const CMyElementObj* element) const
{
    for (int32_t i = IndexOf(element) - 1; i >= 0; --i) {
        if (!At(i)->IsDeleted())
            return At(i);
    }
    return nullptr;
}

bool CMyElementOL::FindAnimatedElement(const CMyElementObj* element) const
{
    return IndexOf(element) >= 0 && element->AnimationMode();
}

int32_t CMyElementOL::CompletelyWithinRect(const orvia::engine2d::Rect32& rect, std::vector<CMyElementObj*>& out,
                                           int32_t maxCount) const
{
    int32_t found = 0;
    for (const auto& e : m_elements) {
        if (found >= maxCount)
            break;
        const orvia::engine2d::Rect32 r = e->GetRect();
        if (r.left >= rect.left && r.top >= rect.top && r.right <= rect.right && r.bottom <= rect.bottom) {
            out.push_back(e.get());
            ++found;
        }
    }
    return found;
}

void CMyElementOL::MarkForSave(CMyDisplayData& dd) const
{
    auto markFont = [&](uint16_t id) {
        if (auto* entry = dd.EffectMap().LookupEntry(id))
            entry->m_bMarked = 1;
    };
    for (const auto& e : m_elements) {
        if (e->IsDeleted())
            continue;
        if (e->IsImage()) {
            if (auto* entry = dd.EmbeddedMap().LookupEntry(e->Key()))
                entry->m_bMarked = 1;
        } else if (e->Kind() == orvia::engine2d::kElementCharacter) {
            markFont(static_cast<const CMyCharObj*>(e.get())->CALFontID());
        } else if (e->Kind() == orvia::engine2d::kElementRowBased) {
            for (const auto& row : static_cast<const CLegacy2DElement*>(e.get())->RowBased()->LegacyRowArray()) {
                for (const CLegacyRowEntry& entry : row->Entries()) {
                    if (entry.GetCharacter())
                        markFont(entry.GetCharacter()->CALFontID());
                }
            }
        }
    }
}
