#pragma once

// ColumnInfo: one column of a playlist: the field index its cells have in
// every line, its header text (empty for the hidden columns, which have no
// header button), its kind, whether a change of one of its cells is
// reported to the playlist panel, the text a cleared cell takes, and its
// choices (choice columns) or its editor (text columns).
//
// The ten standard columns (StandardColumns) are, by field index: 0 "Line",
// 1 "Control", 2 "Parameter", 3 "Effect", 4 "Speed", 5 "File Name", 6 and 7
// the hidden in and out times, 8 "Channel", 9 a hidden spare. Custom
// columns (10 to 13) are named by the playlist's column set-up and are not
// edited in the grid.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::playlist {

enum class ColumnKind : int32_t {
    Text = 0,     // edited in an in-place editor
    Choice = 1,   // one of a list of texts
    LineNumber = 2,
    Custom = 4,   // shown, not edited in the grid
};

// The in-place editor a text cell opens.
enum class CellEditor : int32_t {
    Column = -1,  // a cell: the column's editor
    Numeric = 0,
    Text = 1,
    TimeCode = 2,
    Loop = 3,
};

namespace field {
inline constexpr int32_t kLine = 0;
inline constexpr int32_t kControl = 1;
inline constexpr int32_t kParameter = 2;
inline constexpr int32_t kEffect = 3;
inline constexpr int32_t kSpeed = 4;
inline constexpr int32_t kFileName = 5;
inline constexpr int32_t kInTime = 6;
inline constexpr int32_t kOutTime = 7;
inline constexpr int32_t kChannel = 8;
inline constexpr int32_t kSpare = 9;
inline constexpr int32_t kStandardCount = 10;
inline constexpr int32_t kMaxCustom = 4;
} // namespace field

struct ColumnInfo
{
    int32_t fieldIndex = -1;
    // The header button's text; empty for a hidden column.
    QString header;
    bool visible = false;
    // Left and right x in the grid's coordinates (empty for a hidden column).
    int32_t left = 0;
    int32_t right = 0;
    ColumnKind kind = ColumnKind::Text;
    bool changeReported = false;
    std::string defaultText;
    CellEditor editor = CellEditor::Text;
    std::vector<std::string> choices;

    int32_t Width() const { return right - left; }
};

// The Parameter's editor for a Control: a time code for "Delay" and
// "Timecode", the loop editor for "Loop", none (Column) for "End",
// "Wait For Key", "Skip" and an empty Control, a number for any other.
CellEditor ParameterEditorFor(const std::string& control);

// The Parameter's editor for a Control: a time code for "Delay" and
// "Timecode", the loop editor for "Loop", none (Column) for "End",
// "Wait For Key", "Skip" and an empty Control, a number for any other.
CellEditor ParameterEditorFor(const std::string& control);

// The ten standard columns with their header widths laid out from x 0; the
// Channel choices are "1" to channelCount (at most 4) and "".
std::vector<ColumnInfo> StandardColumns(int32_t channelCount);
// A custom column (kind Custom) for field index 10 + n.
ColumnInfo CustomColumn(int32_t n, const QString& header);

// The choice after `text` in the column's list (after the last, the first);
// for the Effect column a list entry contained in the text counts as found;
// not found: the first entry.
std::string NextChoice(const ColumnInfo& column, const std::string& text);
// The first choice, in list order, whose first character is `typed`
// upper-cased and which differs from `text`; empty with found false when none.
bool ChoiceByTypedCharacter(const ColumnInfo& column, char typed, const std::string& text, std::string* choice);

} // namespace orvia::playlist
