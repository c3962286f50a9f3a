#pragma once

// CLegacyRow: one row of a template: its character entries in text order, the
// underline entries drawn under them, and what the template's layout gives
// it: the row's start point (the top left of the row in client pixels), its
// height and baseline, the width of its text and its scaling value (below 1.0
// when a size-to-fit template squeezes the row; the row is drawn scaled by it
// horizontally about the window's origin, so character x positions are kept
// divided by it).

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/templates/LegacyRowEntry.h"

class CMyDisplayData;
class CMyElementObj;

#include <cstdint>
#include <memory>
#include <vector>

class CLegacyRow
{
public:
    CLegacyRow() = default;
    CLegacyRow(CLegacyRow&&) noexcept = default;
    CLegacyRow& operator=(CLegacyRow&&) noexcept = default;

    // A copy with copies of every character.
    std::unique_ptr<CLegacyRow> Clone() const;

    int32_t EntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The entry at an index; std::out_of_range outside the row.
    CLegacyRowEntry& GetEntry(int32_t index);
    const CLegacyRowEntry& GetEntry(int32_t index) const;
    // The entry at an index, or null.
    CLegacyRowEntry* EntryAt(int32_t index);
    const std::vector<CLegacyRowEntry>& Entries() const { return m_entries; }
    std::vector<CLegacyRowEntry>& Entries() { return m_entries; }
    const std::vector<CLegacyRowEntry>& UnderlineEntries() const { return m_underlines; }
    std::vector<CLegacyRowEntry>& UnderlineEntries() { return m_underlines; }

    // Entries whose character is not white space.
    int32_t NonSpaceEntryCount() const;

    // Inserts an entry before `index` (clamped to the row); renumbers positions.
    void InsertEntry(int32_t index, CLegacyRowEntry entry);
    // Removes the entry at `index`; false outside the row.
    bool DeleteRowEntry(int32_t index);
    // Removes up to `count` entries before text position `position` (the
    // entry at position - 1 first); returns how many went.
    int32_t BackSpaceRowEntry(int32_t count, int32_t position);
    // Inserts a character before `index`; returns the new entry's index.
    int32_t HandleChar(std::unique_ptr<CMyCharObj> character, int32_t index, int32_t generation);
    // Drops every entry and underline entry.
    void EraseRow();
    // Where a word-wrapping template breaks the row to fit `width` pixels:
    // after the last space before the first character that passes the edge
    // (spaces may hang past it), or at that character when no space comes
    // before it; 0 when the row fits. Uses the characters' advances.
    int32_t WrapIndex(float width) const;
    // Moves the entries from `index` on (clamped to the row) into a new row.
    std::unique_ptr<CLegacyRow> SplitAt(int32_t index);
    // Moves every entry of `next` to the end of this row.
    void Append(CLegacyRow& next);
    // The row goes on with the text of the row before it: word wrap broke
    // it there, where the text has no break of its own.
    bool IsContinuation() const { return m_bContinuation; }
    void SetContinuation(bool on) { m_bContinuation = on; }
    // Drops the blur copy of entry `index`'s character.
    bool DeleteBlurEntry(int32_t index);
    // Clears the hidden flag of every underline entry.
    void SetUnderlineVisibleFlag();

    // Layout results.
    double GetScalingValue() const { return m_dScaling; }
    void SetScalingValue(double scaling) { m_dScaling = scaling; }
    orvia::engine2d::Point32 GetLegacyRowStartPnt() const { return m_start; }
    void SetStart(orvia::engine2d::Point32 start) { m_start = start; }
    int32_t Height() const { return m_nHeight; }
    int32_t Ascent() const { return m_nAscent; }
    void SetHeights(int32_t height, int32_t ascent) { m_nHeight = height; m_nAscent = ascent; }
    int32_t BaselineY() const { return m_start.y + m_nAscent; }
    float TextWidth() const { return m_fTextWidth; }
    void SetTextWidth(float width) { m_fTextWidth = width; }

    // Recomputes the row's height and ascent from its characters (keeping
    // `minimumHeight` and `minimumAscent` for an empty row).
    void BaselineAdjust(int32_t minimumHeight = 0, int32_t minimumAscent = 0);

    // The frame the template's layout gives the row: its top left, the
    // template's width, justification and size-to-fit switch, whether it is
    // the template's last row (full justification leaves that one alone), and
    // the display data that measures it (not owned).
    struct Frame
    {
        orvia::engine2d::Point32 start;
        int32_t width = 0;
        int32_t justification = orvia::engine2d::kJustifyLeft;
        bool sizeToFit = false;
        bool lastRow = true;
        int32_t emptyHeight = 0;   // height and ascent of the row without characters
        int32_t emptyAscent = 0;
    };
    void SetFrame(const Frame& frame, CMyDisplayData* data);
    const Frame& GetFrame() const { return m_frame; }
    // Recomputes the row's metrics: measures and shapes its characters again
    // (with the display data given, else the one of the last layout), puts
    // them in display order, and sets the height, ascent and text width.
    // Returns the text width (in the row's unscaled pixels).
    float RowAdjust(CMyDisplayData* data = nullptr);
    // Places the characters (and their underline entries) after the row's
    // justification inside its frame: with `justification` 1-4 that one is
    // used (and kept), with `width` > 0 that width; 0 keeps the frame's.
    // Size to fit squeezes a row wider than the frame (the scaling value);
    // full justification spreads the spaces of every row but the last. With
    // `flags` bit 0 the metrics are recomputed first (RowAdjust).
    void CaretJustify(int32_t justification = 0, int32_t width = 0, int32_t flags = 0);

    // Raised by every change of the row's entries.
    uint16_t ChangeCount() const { return m_wChangeCount; }
    void RaiseChangeCount() { ++m_wChangeCount; }

private:
    void Renumber();

    std::vector<CMyElementObj*> Characters() const;

    std::vector<CLegacyRowEntry> m_entries;
    std::vector<CLegacyRowEntry> m_underlines;
    double m_dScaling = 1.0;
    orvia::engine2d::Point32 m_start;
    int32_t m_nHeight = 0;
    int32_t m_nAscent = 0;
    float m_fTextWidth = 0.0f;
    uint16_t m_wChangeCount = 0;
    bool m_bContinuation = false;
    Frame m_frame;
    float m_fNaturalWidth = 0.0f;    // the text's advance before full justification
    CMyDisplayData* m_pData = nullptr;
    std::vector<float> m_pens;       // per entry: its pen from the row start (display order)
    std::vector<int32_t> m_visual;   // entry indices from left to right
};
