#include "platform/ftp/FtpListing.h"

#include <array>
#include <cctype>
#include <charconv>

namespace orvia {

namespace {

// A word of a listing line and where it starts in the line.
struct FtpListingWord
{
    std::string_view text;
    std::size_t offset = 0;
};

// The first `count` space-separated words of `line` (fewer when it has fewer).
std::vector<FtpListingWord> FtpListingWords(std::string_view line, std::size_t count)
{
    std::vector<FtpListingWord> words;
    std::size_t pos = 0;
    while (words.size() < count) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size())
            break;
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            ++pos;
        words.push_back({line.substr(start, pos - start), start});
    }
    return words;
}

bool FtpListingAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool FtpListingNumber(std::string_view text, std::uint64_t* value)
{
    if (!FtpListingAllDigits(text))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

bool FtpListingMonth(std::string_view text)
{
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    if (text.size() != 3)
        return false;
    for (std::string_view month : kMonths) {
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != month[i])
                same = false;
        }
        if (same)
            return true;
    }
    return false;
}

// "12:30" or a year such as "2026".
bool FtpListingTimeOrYear(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return text.size() == 4 && FtpListingAllDigits(text);
    return FtpListingAllDigits(text.substr(0, colon)) && FtpListingAllDigits(text.substr(colon + 1));
}

bool FtpListingDay(std::string_view text)
{
    std::uint64_t day = 0;
    return text.size() <= 2 && FtpListingNumber(text, &day) && day >= 1 && day <= 31;
}

// Keeps a name an entry may have: not empty, not "." or "..", no control
// characters (a name is used in later requests to the server).
bool FtpListingUsableName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

constexpr std::string_view kFtpListingTypes = "-dlbcpsD";
constexpr std::size_t kUnixModeLength = 10;
// Mode, links, owner, group, size, month, day, time or year: the date is
// sought among the first words, since some servers leave out the group or
// the link count.
constexpr std::size_t kUnixLeadingWords = 9;
constexpr std::string_view kSymbolicLinkArrow = " -> ";

bool ParseUnixListingLine(std::string_view line, FtpEntry* entry)
{
    if (line.size() < kUnixModeLength || kFtpListingTypes.find(line[0]) == std::string_view::npos)
        return false;
    const std::vector<FtpListingWord> words = FtpListingWords(line, kUnixLeadingWords);
    if (words.size() < 5 || words[0].text.size() < kUnixModeLength)
        return false;
    // The month of the date, with a number (the size) before it and a day and
    // a time or year after it; the name is the rest of the line after one space.
    for (std::size_t i = 2; i + 2 < words.size(); ++i) {
        std::uint64_t size = 0;
        if (!FtpListingMonth(words[i].text) || !FtpListingNumber(words[i - 1].text, &size) ||
            !FtpListingDay(words[i + 1].text) || !FtpListingTimeOrYear(words[i + 2].text))
            continue;
        const FtpListingWord& last = words[i + 2];
        const std::size_t nameStart = last.offset + last.text.size() + 1;
        if (nameStart >= line.size())
            return false;
        std::string_view name = line.substr(nameStart);
        const char type = line[0];
        if (type == 'l') {
            const std::size_t arrow = name.find(kSymbolicLinkArrow);
            if (arrow != std::string_view::npos)
                name = name.substr(0, arrow);
        }
        if (!FtpListingUsableName(name))
            return false;
        entry->name = std::string(name);
        entry->isDirectory = type == 'd' || type == 'D';
        entry->size = entry->isDirectory ? 0 : size;
        return true;
    }
    return false;
}

// "01-02-27  10:30AM       <DIR>          news" or "... 1234 00012".
bool ParseDosListingLine(std::string_view line, FtpEntry* entry)
{
    const std::vector<FtpListingWord> words = FtpListingWords(line, 3);
    if (words.size() < 3)
        return false;
    const std::string_view date = words[0].text;
    const std::string_view time = words[1].text;
    if (date.size() < 8 || !std::isdigit(static_cast<unsigned char>(date[0])) ||
        (date.find('-') == std::string_view::npos && date.find('/') == std::string_view::npos))
        return false;
    if (time.find(':') == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(time[0])))
        return false;
    const FtpListingWord& kind = words[2];
    std::uint64_t size = 0;
    const bool isDirectory = kind.text == "<DIR>";
    if (!isDirectory && !FtpListingNumber(kind.text, &size))
        return false;
    std::size_t nameStart = kind.offset + kind.text.size();
    while (nameStart < line.size() && line[nameStart] == ' ')
        ++nameStart;
    if (nameStart >= line.size())
        return false;
    const std::string_view name = line.substr(nameStart);
    if (!FtpListingUsableName(name))
        return false;
    entry->name = std::string(name);
    entry->isDirectory = isDirectory;
    entry->size = size;
    return true;
}

} // namespace

bool ParseFtpListingLine(std::string_view line, FtpEntry* entry)
{
    if (line.empty())
        return false;
    if (std::isdigit(static_cast<unsigned char>(line[0])))
        return ParseDosListingLine(line, entry);
    return ParseUnixListingLine(line, entry);
}

std::vector<FtpEntry> ParseFtpListing(std::string_view text)
{
    std::vector<FtpEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        FtpEntry entry;
        if (ParseFtpListingLine(line, &entry))
            entries.push_back(std::move(entry));
        pos = end + 1;
    }
    return entries;
}

} // namespace orvia
