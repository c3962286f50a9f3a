#pragma once

// CMyElementOL: a window's element list: every element in text order (free
// rows from top to bottom, each left to right; templates where they were
// placed), owned here, and the list of text regions: region 0 is the free
// text, regions 1 to n-1 are the templates in the order they were added.

#include "text/engine2d/EngineTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CLegacy2DElement;
class CLegacyRowBased;
class CMyDisplayData;
class CMyElementObj;

class CMyElementOL
{
public:
    CMyElementOL();
    ~CMyElementOL();
    CMyElementOL(const CMyElementOL&) = delete;
    CMyElementOL& operator=(const CMyElementOL&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    CMyElementObj* At(int32_t index) const;
    // The element's index, or -1.
    int32_t IndexOf(const CMyElementObj* element) const;
    // Inserts before `index` (clamped); a template element also becomes the last region.
    CMyElementObj* Insert(int32_t index, std::unique_ptr<CMyElementObj> element);
    // Takes the element out (and out of the regions); null outside the list.
    std::unique_ptr<CMyElementObj> Remove(int32_t index);
    void RemoveAll();
    void Swap(CMyElementOL& other) noexcept;
    const std::vector<std::unique_ptr<CMyElementObj>>& Elements() const { return m_elements; }

    // Text regions: 1 + the number of templates.
    int32_t GetNumberOfTextRegions() const { return 1 + static_cast<int32_t>(m_regions.size()); }
    // The template of region n (1 to count-1), or null.
    CLegacyRowBased* GetTextRegionPtr(int32_t region) const;
    CLegacy2DElement* Get2DElementForTemplate(int32_t region) const;
    // The region of a template, or -1.
    int32_t RegionOf(const CLegacyRowBased* rowBased) const;

    // Puts the free-text elements in row order (`rowOrder`, top to bottom),
    // keeping their order inside each row; templates go to the end in region
    // order. True when anything moved.
    bool CheckSort(const std::vector<uint16_t>& rowOrder);
    // The same with the display data's row order.
    bool CheckSort(const CMyDisplayData& data);
    // The elements of one row.
    int32_t WithinRow(int16_t line, std::vector<CMyElementObj*>& out) const;
    // Whether the element is the last element of its row that is not deleted.
    bool GetLastInRow(const CMyElementObj* element) const;
    // The element before `element` that is not deleted, or null.
    CMyElementObj* GetPrevNonDel(const CMyElementObj* element) const;
    // Whether `element` is still in the list and in animation mode.
    bool FindAnimatedElement(const CMyElementObj* element) const;
    // Elements lying completely inside the rectangle, at most `maxCount`.
    int32_t CompletelyWithinRect(const orvia::engine2d::Rect32& rect, std::vector<CMyElementObj*>& out,
                                 int32_t maxCount) const;
    // Marks the embedded and font entries used by live elements, so that a
    // store of only marked entries keeps exactly what the text uses.
    void MarkForSave(CMyDisplayData& dd) const;

private:
    std::vector<std::unique_ptr<CMyElementObj>> m_elements;
    std::vector<CLegacy2DElement*> m_regions;   // regions 1..n-1
};
