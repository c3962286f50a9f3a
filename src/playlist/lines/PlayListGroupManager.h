#pragma once

// CPlayListGroupManager: the line groups of one playlist grid. Every line
// index lies in exactly one group; a group of one line is a line on its own.
// The grid shows a group's number on its first line only, and a line that
// is not first of its group takes only "GPI" as its Control.
//
// Groups are stored as the single line "0\n" (no grouping is stored), so a
// stored playlist reloads with every line in a group of its own; a record
// with groups is still read (SetAnchor / JoinAnchor per index).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvia::playlist {

class CPlayListGroupManager
{
public:
    using Group = std::vector<int32_t>;

    // The whole state, exchanged around undo and reloads.
    struct Block
    {
        std::vector<Group> groups;
        int32_t anchor = -1;
    };

    // `lineCount` lines, each in a group of its own.
    void Reset(int32_t lineCount);

    // A line was inserted at `index`: inside a group it joins that group;
    // at a group's first line (or past every group) it makes a group of its
    // own before it. Every later index grows by one.
    void InsertLine(int32_t index);
    // A line was removed; the rest are numbered again.
    void RemoveLine(int32_t index);
    // The line into a group of its own, after its group (before it when it
    // was the group's first).
    void SplitLine(int32_t index);
    void SetAnchor(int32_t index);
    // The line leaves its group and joins the anchor's.
    void JoinAnchor(int32_t index);

    bool FindLine(int32_t index, std::size_t* group, std::size_t* position) const;
    // The position of the line's group and whether the line is its first.
    bool GroupIndexOf(int32_t index, int32_t* groupNumber, bool* first) const;
    bool IsGrouped(int32_t index) const;
    // Elements numbered 0, 1, 2 ... in group order.
    void Renumber();

    void CopyTo(Block& other) const { other = m_block; }
    void Attach(Block block) { m_block = std::move(block); }
    const Block& Groups() const { return m_block; }

    // The stored record ("0\n").
    static std::string StoredRecord();
    // A record's text lines: the group count, then per group its element
    // count and indices; reading stops at the first missing line.
    void Load(const std::vector<std::string>& lines);

private:
    void Remove(std::size_t group, std::size_t position);

    Block m_block;
};

} // namespace orvia::playlist
