#pragma once

// CFontEffectEdges: the face and edge list of a 2D text style as the "2D
// Font FX" page edits it, over the style's effect record (EFFPAR, changed in
// place). Line 0 is the face; lines 1 to 6 are edges, each of a kind: none,
// border, drop shadow or offset. A record whose edge count lies outside 0..6
// is read as having none.
//
// The record has no "none" kind: an edge of kind none stays a line of the
// list while the record's edge count ends before it, so that it is never
// drawn. Edges are added, cut, copied and pasted here; the clipboard holds
// one edge.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class EFFPAR;
struct EffparRecord;

class CFontEffectEdges
{
public:
    enum Kind : int32_t
    {
        kNone = 0,
        kBorder = 1,
        kDropShadow = 2,
        kOffset = 3,
    };
    static constexpr int32_t kMaxLines = 7;
    // A new edge: a drop shadow at 135 degrees, size 5, black, opaque, unblurred.
    static constexpr int32_t kNewKind = kDropShadow;
    static constexpr int32_t kNewAngle = 135;
    static constexpr int32_t kNewSize = 5;

    CFontEffectEdges();
    ~CFontEffectEdges();

    // Reads the lines from the record (null: none).
    void Load(EFFPAR* record);
    EFFPAR* Record() const { return m_record; }
    int32_t LineCount() const { return 1 + static_cast<int32_t>(m_kinds.size()); }
    // "Face", "Edge, None", "Edge, Border", "Edge, Drop Shadow", "Edge, Offset".
    QString LineText(int32_t line) const;
    // The kind of edge line `line` (1..6); kNone for the face or out of range.
    int32_t KindAt(int32_t line) const;
    void SetKind(int32_t line, int32_t kind);

    // Appends a new edge; its line, -1 at seven lines.
    int32_t AddEdge();
    // Copies the edge of `line` (not none); false when there is nothing to copy.
    bool Copy(int32_t line);
    bool HasClip() const { return m_clip != nullptr; }
    // Copies, then removes the edge: with three lines or more its line goes and
    // the later edges move up; else it becomes none. False when not copied.
    bool Cut(int32_t line);
    // Pastes onto a none edge (replacing it) or after another edge (inserted);
    // the line now holding the paste, -1 when nothing was pasted.
    int32_t Paste(int32_t line);

private:
    int32_t Slot(int32_t line) const { return line - 1; }
    bool IsEdgeLine(int32_t line) const { return line >= 1 && line < LineCount(); }
    void ResetSlot(int32_t slot);
    void UpdateEdgeCount();

    EFFPAR* m_record = nullptr; // not owned
    std::vector<int32_t> m_kinds;
    std::unique_ptr<EffparRecord> m_clip; // the copied edge in slot 0
    int32_t m_clipKind = kNone;
};
