#include "playlist/settings/PlayListColumnSetup.h"

#include "playlist/settings/PlayListTheme.h"

#include <algorithm>
#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr int32_t kWidestColumn = 1024;

// Every item of `tag`: the text between the tag and the next comma.
std::vector<std::string> ItemsOf(const std::string& setup, const char* tag)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    while ((at = setup.find(tag, at)) != std::string::npos) {
        const std::size_t start = at + 2;
        const std::size_t comma = setup.find(',', start);
        if (comma == std::string::npos) {
            ++at;
            continue;
        }
        items.push_back(setup.substr(start, comma - start));
        at = comma + 1;
    }
    return items;
}

bool SameHeader(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsStandardHeader(int32_t fieldIndex)
{
    return fieldIndex == field::kLine || fieldIndex == field::kControl || fieldIndex == field::kParameter
           || fieldIndex == field::kEffect || fieldIndex == field::kSpeed || fieldIndex == field::kFileName
           || fieldIndex == field::kChannel;
}

// The scale factors of the header widths for a playlist font.
constexpr int32_t kLineHeaderExtra = 5;
constexpr int32_t kLineHeaderBase = 14;
constexpr int32_t kHeaderExtra = 1;
constexpr int32_t kHeaderBase = 9;

} // namespace

PlayListColumnSetup ParseColumnSetup(const std::string& setup)
{
    PlayListColumnSetup parsed;
    for (const std::string& name : ItemsOf(setup, "C:")) {
        if (static_cast<int32_t>(parsed.custom.size()) < field::kMaxCustom)
            parsed.custom.push_back(QString::fromStdString(name));
    }
    for (const std::string& name : ItemsOf(setup, "H:"))
        parsed.hidden.push_back(QString::fromStdString(name).trimmed());
    for (const std::string& item : ItemsOf(setup, "S:")) {
        const std::size_t semicolon = item.find(';');
        if (semicolon == std::string::npos)
            break;
        const int32_t width = std::atoi(item.substr(semicolon + 1).c_str());
        if (width >= 1 && width < kWidestColumn)
            parsed.widths.emplace_back(QString::fromStdString(item.substr(0, semicolon)).trimmed(), width);
    }
    return parsed;
}

void ApplyColumnSetup(std::vector<ColumnInfo>& columns, const std::string& setup)
{
    if (setup.empty())
        return;
    const PlayListColumnSetup parsed = ParseColumnSetup(setup);
    int32_t n = 0;
    for (const QString& name : parsed.custom) {
        ColumnInfo column = CustomColumn(n++, name);
        column.right = column.left + static_cast<int32_t>(name.size()) * 8 + 16;
        columns.push_back(std::move(column));
    }
    for (const QString& name : parsed.hidden) {
        for (ColumnInfo& column : columns) {
            if (column.visible && SameHeader(column.header, name)) {
                column.visible = false;
                column.header.clear();
            }
        }
    }
    for (const auto& [name, width] : parsed.widths) {
        for (ColumnInfo& column : columns) {
            if (column.visible && SameHeader(column.header, name))
                column.right = column.left + width;
        }
    }
    int32_t x = 0;
    for (ColumnInfo& column : columns) {
        const int32_t width = column.visible ? column.Width() : 0;
        column.left = column.visible ? x : 0;
        column.right = column.left + width;
        x += width;
    }
}

void LayOutHeadersForFont(std::vector<ColumnInfo>& columns, int32_t headerOffset, int32_t fontSize)
{
    if (headerOffset < 1)
        return;
    bool first = true;
    int32_t previousRight = 0;
    for (ColumnInfo& column : columns) {
        if (!column.visible || !IsStandardHeader(column.fieldIndex))
            continue;
        int32_t width = column.Width();
        if (column.fieldIndex == field::kLine)
            width = CPlayListTheme::Scaled(width, fontSize + kLineHeaderExtra, kLineHeaderBase);
        else if (column.fieldIndex != field::kChannel)
            width = CPlayListTheme::Scaled(width, fontSize + kHeaderExtra, kHeaderBase);
        column.left = first ? column.left + headerOffset : previousRight + 1;
        column.right = column.left + std::max(width, 1);
        previousRight = column.right;
        first = false;
    }
}

} // namespace orvia::playlist
