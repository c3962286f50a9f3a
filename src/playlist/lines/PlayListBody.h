#pragma once

// CPlayListBody: the lines of a playlist on its columns, and their form in
// the playlist file (the body the panel layer holds, see
// docs/formats/playlist.md):
//
//   int32 version 3 (absent in the old format, which reads as version 1);
//   the line count as the text line "%d\n";
//   per line, every field's text and "\n", in field order; straight after
//   the Effect field's "\n" its 40-byte effect block (version 2 on); after
//   the fields of a line whose Effect holds "/", one named cut-effect record
//   per side whose name has parameters (in, then out);
//   the group record, written "0\n".
//
// Loading replaces "Preload" by "Skip", moves an old Timecode line's time
// from field 6 into its Parameter, asks about GPI inputs assigned to global
// actions, and enables the Speed only for squeeze effects. A version above
// 3 is refused with CArchiveException badIndex, a missing text line with
// badSchema; the lines read before the fault stay.

#include "playlist/lines/PlayListLine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArchive;

namespace orvia::playlist {

class CPlayListBody
{
public:
    static constexpr int32_t kVersion = 3;
    static constexpr int32_t kOldFormatVersion = 1;
    static constexpr int32_t kDefaultLineCount = 500;

    // The columns are fixed for the body's life (its lines refer to them).
    explicit CPlayListBody(std::vector<ColumnInfo> columns);
    ~CPlayListBody();
    CPlayListBody(const CPlayListBody&) = delete;
    CPlayListBody& operator=(const CPlayListBody&) = delete;

    const std::vector<ColumnInfo>& Columns() const { return m_columns; }
    // Column positions change (resizing); their number and kinds do not.
    ColumnInfo* Column(int32_t index);
    const ColumnInfo* Column(int32_t index) const;
    int32_t ColumnCount() const { return static_cast<int32_t>(m_columns.size()); }

    int32_t LineCount() const { return static_cast<int32_t>(m_lines.size()); }
    // Null outside the lines.
    CPlayListLine* Line(int32_t row);
    const CPlayListLine* Line(int32_t row) const;
    CPlayListLine& AppendLine();
    // Moves the line at `from` to `to` (the lines between shift by one).
    void MoveLine(int32_t from, int32_t to);
    void SwapLines(int32_t a, int32_t b);
    void ClearLines();
    // `count` fresh lines, each with its Speed disabled.
    void InsertDefaultLines(int32_t count);
    // Ungrouped lines: each line its own group, numbered by its row.
    void RefreshGroupMarks();

    void Serialize(CArchive& ar, bool oldFormat);

    // Told, while loading, of a GPI input line whose GPI is assigned to a
    // global action (the GPI number and the 1-based line number).
    std::function<bool(int32_t gpi)> isGlobalGpi;
    std::function<void(int32_t gpi, int32_t line)> onGpiConflict;

private:
    void Store(CArchive& ar) const;
    void StoreTransitionRecords(CArchive& ar, const CPlayListLine& line) const;
    void Load(CArchive& ar, bool oldFormat);
    void LoadLine(CArchive& ar, int32_t version, CPlayListLine& line);
    void LoadTransitionRecords(CArchive& ar, CPlayListLine& line);
    void ApplyLoadRules(CPlayListLine& line, int32_t row, bool squeeze);
    static void SkipGroupRecord(CArchive& ar);

    std::vector<ColumnInfo> m_columns;
    std::vector<std::unique_ptr<CPlayListLine>> m_lines;
};

// Whether an Effect text (its "(LE)" marks removed) names a squeeze.
bool IsSqueezeEffect(const std::string& effect);

} // namespace orvia::playlist
