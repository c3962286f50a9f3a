#pragma once

// CTextBlock: one piece of the text of a type-on, crawl or roll window. It
// has a rectangle in window pixels, its own compiled GL display list and the
// list of elements it draws. A block may nest a map of child blocks (the
// characters of a row that reveal one by one, for instance).
//
// A block also takes part in the entry chain of a crawl or roll
// (CTextBlockMap::BuildEntryChain): `m_pNext` and `m_pPrevious` link the
// blocks in entry order and `m_pBlocker` names an earlier block on the same
// line or column that this one must not run into. The chain pointers refer to
// blocks of the same map; they are not owned.
//
// The fields are plain data filled by the window while it builds its blocks
// and read while it draws them.

#include "text/engine2d/EngineTypes.h"
#include "text/window/DLElementList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTextBlockMap;

class CTextBlock
{
public:
    using Rect32 = orvia::engine2d::Rect32;

    // `hasChildren` gives the block a child map of its own.
    explicit CTextBlock(bool hasChildren = false);
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;
    // Deletes the child map and empties the element list (the elements and
    // the display list are not the block's to free).
    virtual ~CTextBlock();

    bool HasChildren() const { return m_pChildren != nullptr; }
    CTextBlockMap* Children() const { return m_pChildren.get(); }

    // The block's own number; the key of type-on windows.
    int32_t m_nSequenceKey = 0;
    // Left, top, right, bottom in window pixels.
    Rect32 m_rect{};
    // Set by the window's block building.
    int32_t m_nWindowValue = -1;
    // Compiled drawing of the block; 0 = none.
    uint32_t m_nDisplayList = 0;
    // The holds of the glyph textures the list binds, kept with the list.
    std::vector<std::shared_ptr<const void>> m_glyphTextureHolds;
    // The group (line) number; blocks of one group are shuffled together.
    int32_t m_nGroup = 0;
    // The scaling value of the block's row.
    double m_dScale = 1.0;
    // Reveal factor of a type-on block (0 hidden, 1 fully shown).
    float m_fFade = 1.0f;
    // The block's characters are mattes.
    bool m_bMask = false;
    // The elements the block draws, in order (not owned).
    DLElementList m_elements;
    // Entry chain of a crawl or roll (not owned).
    CTextBlock* m_pNext = nullptr;
    CTextBlock* m_pPrevious = nullptr;
    CTextBlock* m_pBlocker = nullptr;
    // Set by the window's block building.
    std::array<int32_t, 2> m_anValues{};
    bool m_bVisible = true;

private:
    std::unique_ptr<CTextBlockMap> m_pChildren;
};
