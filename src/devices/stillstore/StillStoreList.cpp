#include "devices/stillstore/StillStoreList.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orvia::stillstore {

namespace {

constexpr size_t kListFields = 9;

bool ReadIntField(std::string_view text, int64_t low, int64_t high, int64_t* value)
{
    int64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos || fields.size() > kListFields)
            return fields;
        start = tab + 1;
    }
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part)
{
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end() || part.empty();
}

bool ReadStillLine(std::string_view line, StillHeader* still)
{
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() != kListFields || !IsStillId(fields[0]))
        return false;
    // A field holds what a written one may hold: a carriage return or NUL
    // inside a line is damage, never text.
    for (std::string_view field : fields) {
        if (!IsListField(field))
            return false;
    }
    int64_t kind = 0;
    int64_t updated = 0;
    int64_t width = 0;
    int64_t height = 0;
    if (!ReadIntField(fields[4], 0, 2, &kind) || !ReadIntField(fields[5], 0, INT64_MAX, &updated) ||
        !ReadIntField(fields[6], 0, kMaxStillSide, &width) || !ReadIntField(fields[7], 0, kMaxStillSide, &height))
        return false;
    still->id = fields[0];
    still->title = fields[1];
    still->owner = fields[2];
    still->category = fields[3];
    still->kind = static_cast<int32_t>(kind);
    still->updated = updated;
    still->width = static_cast<int32_t>(width);
    still->height = static_cast<int32_t>(height);
    still->description = fields[8];
    int64_t volume = 0;
    ReadIntField(fields[0].substr(0, fields[0].find('.')), 0, INT32_MAX, &volume);
    still->volume = static_cast<int32_t>(volume);
    return true;
}

} // namespace

bool IsStillId(std::string_view text)
{
    int runs = 0;
    size_t at = 0;
    while (runs < 3) {
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == start || at - start > 9)
            return false;
        ++runs;
        if (runs == 3)
            break;
        if (at >= text.size() || text[at] != '.')
            return false;
        ++at;
    }
    return at == text.size();
}

bool IsListField(std::string_view text)
{
    return text.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string_view::npos;
}

bool ReadStillList(std::string_view text, std::vector<StillHeader>* stills, std::string* error)
{
    stills->clear();
    std::vector<StillHeader> read;
    size_t start = 0;
    size_t lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        StillHeader still;
        if (line.size() > kMaxListLine || read.size() >= kMaxListLines || !ReadStillLine(line, &still)) {
            *error = "The still list is damaged at line " + std::to_string(lineNumber);
            return false;
        }
        read.push_back(std::move(still));
    }
    *stills = std::move(read);
    return true;
}

std::string WriteStillList(const std::vector<StillHeader>& stills)
{
    std::string text;
    for (const StillHeader& s : stills) {
        text += s.id + '\t' + s.title + '\t' + s.owner + '\t' + s.category + '\t' + std::to_string(s.kind) + '\t' +
                std::to_string(s.updated) + '\t' + std::to_string(s.width) + '\t' + std::to_string(s.height) + '\t' +
                s.description + '\n';
    }
    return text;
}

bool Matches(const StillHeader& still, const StillFilter& filter)
{
    if (still.kind != filter.kind)
        return false;
    if (filter.title && !ContainsIgnoringCase(still.title, *filter.title))
        return false;
    if (filter.owner && !ContainsIgnoringCase(still.owner, *filter.owner))
        return false;
    if (filter.category && !ContainsIgnoringCase(still.category, *filter.category))
        return false;
    return filter.date <= 0 || still.updated >= filter.date;
}

} // namespace orvia::stillstore
