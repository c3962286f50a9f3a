#pragma once

// CTextBlockMap: the text blocks of a type-on, crawl or roll window, keyed
// in the order in which they are revealed or enter the window (a key equal
// to existing keys goes after them). A map either owns its blocks (the
// window's map and the child maps of blocks) or only refers to blocks of
// another map (the scratch maps of the algorithms below).
//
// Algorithms on the map:
//   - ShuffleOrder makes a random reveal order for a type-on: blocks of one
//     group (line) are shuffled among themselves, groups keep their order,
//     child maps are shuffled the same way;
//   - Renumber re-keys the blocks in that order, a block with children
//     taking as many keys as it has children;
//   - BuildEntryChain links the blocks in entry order for a crawl
//     (direction 1) or roll (direction 2) and names each block's blocker,
//     the earlier block on its line it must not run into;
//   - FindAt looks for the block at a place along that chain;
//   - CollectGroupStarts gathers the first block of each group.
//
// Not thread-safe: the window builds and draws its blocks on one thread.

#include "text/engine2d/EngineTypes.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>

class CGL;
class CTextBlock;
class CVertexArray;

class CTextBlockMap
{
public:
    using Rect32 = orvia::engine2d::Rect32;
    using Blocks = std::multimap<int32_t, CTextBlock*>;
    using iterator = Blocks::iterator;
    using const_iterator = Blocks::const_iterator;
    // A generator of non-negative random numbers (the C library's rand by default).
    using RandomSource = std::function<int32_t()>;

    static constexpr int32_t kHorizontal = 1; // crawl
    static constexpr int32_t kVertical = 2;   // roll
    static constexpr Rect32 kEmptyBounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

    CTextBlockMap();
    CTextBlockMap(const CTextBlockMap&) = delete;
    CTextBlockMap& operator=(const CTextBlockMap&) = delete;
    // Clears with (owns blocks, true).
    virtual ~CTextBlockMap();

    // With `deleteLists`: each block's display list is deleted through `gl`
    // (the thread's GL when null), its element list emptied and its child
    // map cleared alike, and with `deleteBlocks` the block is deleted. With
    // `deleteBlocks` every entry is removed. The vertex array is dropped and
    // the bounds reset either way.
    void Clear(bool deleteLists, bool deleteBlocks, CGL* gl = nullptr);
    // Widens the bounds by the rectangle; returns the new bounds.
    Rect32 AddBounds(const Rect32& rect);
    iterator Insert(int32_t key, CTextBlock* block);
    // The first block with exactly that key, or end().
    iterator Find(int32_t key);
    // From the first block whose key is >= `key`, the last block along its
    // blocker links whose rectangle intersects `rect` (the first block when
    // none does); null for no such block or a direction other than 1 and 2.
    CTextBlock* FindAt(int32_t direction, int32_t key, const Rect32& rect) const;
    // Makes the random reveal order (the order list). Always true.
    bool ShuffleOrder(const RandomSource& random = {});
    // Re-keys the blocks in the order list from `firstKey`; false without an
    // order list or with an empty one.
    bool Renumber(int32_t firstKey);
    // Links the blocks in entry order (next, previous, blocker) for
    // direction 1 or 2; other directions do nothing.
    void BuildEntryChain(int32_t direction);
    // A new map (not owning its blocks) of the first block of each group, in
    // key order; `lastGroup` carries the group seen last across child maps.
    std::unique_ptr<CTextBlockMap> CollectGroupStarts(int32_t* lastGroup) const;
    // Inserts every entry of the other map under its key (the blocks are
    // shared: one of the two maps must not own them).
    void Merge(const CTextBlockMap& other);

    void SetTopFirst(bool on) { m_bTopFirst = on; }
    void SetLeftFirst(bool on) { m_bLeftFirst = on; }
    bool IsTopFirst() const { return m_bTopFirst; }
    bool IsLeftFirst() const { return m_bLeftFirst; }
    void SetOwnsBlocks(bool on) { m_bOwnsBlocks = on; }
    bool OwnsBlocks() const { return m_bOwnsBlocks; }

    const Rect32& Bounds() const { return m_bounds; }
    CVertexArray* VertexArray() const { return m_pVertexArray.get(); }
    // The keys in reveal order, or null before ShuffleOrder.
    const std::list<int32_t>* Order() const { return m_pOrder.get(); }

    bool empty() const { return m_blocks.empty(); }
    size_t size() const { return m_blocks.size(); }
    iterator begin() { return m_blocks.begin(); }
    iterator end() { return m_blocks.end(); }
    const_iterator begin() const { return m_blocks.begin(); }
    const_iterator end() const { return m_blocks.end(); }

private:
    void ShuffleGroup(std::vector<CTextBlock*>& group, const RandomSource& random);
    static bool Overlaps(int32_t direction, const CTextBlock& a, const CTextBlock& b);

    Blocks m_blocks;
    Rect32 m_bounds = kEmptyBounds;
    std::unique_ptr<CVertexArray> m_pVertexArray;
    bool m_bOwnsBlocks = true;
    bool m_bTopFirst = true;
    bool m_bLeftFirst = false;
    std::unique_ptr<std::list<int32_t>> m_pOrder;
};
