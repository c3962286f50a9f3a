#include "playlist/lines/ColumnInfo.h"

#include <algorithm>
#include <cctype>

namespace orvia::playlist {

namespace {

const std::vector<std::string> kControlChoices = {"Wait For Key", "Delay", "Loop", "Timecode", "Skip",
                                                  "End",          "Goto",  "GPI",  ""};
const std::vector<std::string> kEffectChoices = {"Sqz-In", "Sqz-Out", "None",  "Dissolve", "Static",
                                                 "Push",   "Wipe",    "Hinge", "Page Turn"};
constexpr int32_t kMaxChannels = 4;
constexpr const char* kTimeCodeZero = "00:00:00:00";

// The header widths of the standard columns, in pixels.
constexpr int32_t kColumnWidths[field::kStandardCount] = {48, 110, 100, 130, 50, 220, 0, 0, 64, 0};

ColumnInfo MakeColumn(int32_t index, const char* header, ColumnKind kind, bool reported, const char* defaultText,
                      CellEditor editor)
{
    ColumnInfo column;
    column.fieldIndex = index;
    column.header = QString::fromLatin1(header);
    column.visible = !column.header.isEmpty();
    column.kind = kind;
    column.changeReported = reported;
    column.defaultText = defaultText;
    column.editor = editor;
    return column;
}

} // namespace

std::vector<ColumnInfo> StandardColumns(int32_t channelCount)
{
    std::vector<ColumnInfo> columns;
    columns.push_back(MakeColumn(field::kLine, "Line", ColumnKind::LineNumber, false, "", CellEditor::Text));
    columns.push_back(MakeColumn(field::kControl, "Control", ColumnKind::Choice, true, "", CellEditor::Text));
    columns.back().choices = kControlChoices;
    columns.push_back(MakeColumn(field::kParameter, "Parameter", ColumnKind::Text, false, "", CellEditor::Numeric));
    columns.push_back(MakeColumn(field::kEffect, "Effect", ColumnKind::Choice, false, "", CellEditor::Text));
    columns.back().choices = kEffectChoices;
    columns.push_back(MakeColumn(field::kSpeed, "Speed", ColumnKind::Text, false, "   ", CellEditor::Numeric));
    columns.push_back(MakeColumn(field::kFileName, "File Name", ColumnKind::Text, true, "", CellEditor::Text));
    columns.push_back(MakeColumn(field::kInTime, "", ColumnKind::Text, true, kTimeCodeZero, CellEditor::TimeCode));
    columns.push_back(MakeColumn(field::kOutTime, "", ColumnKind::Text, false, kTimeCodeZero, CellEditor::TimeCode));
    columns.push_back(MakeColumn(field::kChannel, "Channel", ColumnKind::Choice, false, "", CellEditor::Text));
    for (int32_t n = 1; n <= std::clamp(channelCount, 1, kMaxChannels); ++n)
        columns.back().choices.push_back(std::to_string(n));
    columns.back().choices.emplace_back();
    columns.push_back(MakeColumn(field::kSpare, "", ColumnKind::Text, false, "  ", CellEditor::Numeric));
    int32_t x = 0;
    for (ColumnInfo& column : columns) {
        if (!column.visible)
            continue;
        column.left = x;
        column.right = x + kColumnWidths[column.fieldIndex];
        x = column.right;
    }
    return columns;
}

ColumnInfo CustomColumn(int32_t n, const QString& header)
{
    ColumnInfo column = MakeColumn(field::kStandardCount + n, "", ColumnKind::Custom, true, "", CellEditor::Text);
    column.header = header;
    column.visible = !header.isEmpty();
    return column;
}

std::string NextChoice(const ColumnInfo& column, const std::string& text)
{
    const std::vector<std::string>& list = column.choices;
    if (list.empty())
        return text;
    auto found = std::find(list.begin(), list.end(), text);
    if (found == list.end() && column.fieldIndex == field::kEffect) {
        found = std::find_if(list.begin(), list.end(), [&text](const std::string& entry) {
            return !entry.empty() && text.find(entry) != std::string::npos;
        });
    }
    if (found == list.end())
        return list.front();
    ++found;
    return found == list.end() ? list.front() : *found;
}

bool ChoiceByTypedCharacter(const ColumnInfo& column, char typed, const std::string& text, std::string* choice)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
    for (const std::string& entry : column.choices) {
        if (!entry.empty() && entry.front() == upper && entry != text) {
            *choice = entry;
            return true;
        }
    }
    return false;
}

CellEditor ParameterEditorFor(const std::string& control)
{
    if (control == "Delay" || control == "Timecode")
        return CellEditor::TimeCode;
    if (control == "Loop")
        return CellEditor::Loop;
    if (control.empty() || control == "End" || control == "Wait For Key" || control == "Skip")
        return CellEditor::Column;
    return CellEditor::Numeric;
}

} // namespace orvia::playlist
