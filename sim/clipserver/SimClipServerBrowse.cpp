// The simulated clip server's answers to the browser: file lists by a
// range of still numbers or by a filter, thumbnails and clip event
// information (docs/formats/clip-server-protocol.md, "Browsing").
//
// The filter the simulated server reads: conditions "<column> <op> <value>"
// joined by AND (letter case ignored); columns [StillID] and [ID] (the
// still's number, or the clip's event number), [Name], [Desc], [Fld1] to
// [Fld8], [CRDate]; operators <, <=, >, >=, =, <> and Like (value with "*"
// for any text); values quoted with single quotes (a doubled one stands for
// one) or plain numbers. Anything else is answered "ERR".

#include "SimClipServer.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace orvia::sim {

namespace {

constexpr int32_t kSimThumbWidth = 133;
constexpr int32_t kSimThumbHeight = 100;
constexpr size_t kSimDescriptionText = 15;
constexpr size_t kSimFirstFieldText = 16;
constexpr size_t kSimClipTexts = 13;

bool SimIsDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string SimLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "*" matches any run of characters; letter case ignored.
bool SimLike(const std::string& text, const std::string& pattern)
{
    const std::string t = SimLower(text);
    const std::string p = SimLower(pattern);
    size_t ti = 0;
    size_t pi = 0;
    size_t star = std::string::npos;
    size_t mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && p[pi] == t[ti]) {
            ++pi;
            ++ti;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

struct SimCondition
{
    std::string column;
    std::string op;
    std::string value;
};

// The conditions of a filter; none when it cannot be read.
std::optional<std::vector<SimCondition>> SimReadFilter(const std::string& filter)
{
    std::vector<SimCondition> conditions;
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < filter.size() && filter[at] == ' ')
            ++at;
    };
    while (true) {
        SimCondition condition;
        skipBlanks();
        const size_t columnEnd = filter.find(' ', at);
        if (columnEnd == std::string::npos)
            return std::nullopt;
        condition.column = SimLower(filter.substr(at, columnEnd - at));
        at = columnEnd;
        skipBlanks();
        const size_t opEnd = filter.find(' ', at);
        if (opEnd == std::string::npos)
            return std::nullopt;
        condition.op = SimLower(filter.substr(at, opEnd - at));
        at = opEnd;
        skipBlanks();
        if (at < filter.size() && filter[at] == '\'') {
            ++at;
            while (true) {
                if (at >= filter.size())
                    return std::nullopt;
                if (filter[at] == '\'') {
                    if (at + 1 < filter.size() && filter[at + 1] == '\'') {
                        condition.value += '\'';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                condition.value += filter[at++];
            }
        } else {
            const size_t valueEnd = std::min(filter.find(' ', at), filter.size());
            condition.value = filter.substr(at, valueEnd - at);
            at = valueEnd;
            if (!SimIsDigits(condition.value))
                return std::nullopt;
        }
        conditions.push_back(condition);
        skipBlanks();
        if (at >= filter.size())
            return conditions;
        if (SimLower(filter.substr(at, 4)) != "and ")
            return std::nullopt;
        at += 4;
    }
}

bool SimCompare(const std::string& left, const SimCondition& condition, bool* known)
{
    *known = true;
    if (condition.op == "like")
        return SimLike(left, condition.value);
    int cmp = 0;
    if (SimIsDigits(left) && SimIsDigits(condition.value)) {
        const long a = std::stol(left);
        const long b = std::stol(condition.value);
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        cmp = left.compare(condition.value);
    }
    if (condition.op == "<")
        return cmp < 0;
    if (condition.op == "<=")
        return cmp <= 0;
    if (condition.op == ">")
        return cmp > 0;
    if (condition.op == ">=")
        return cmp >= 0;
    if (condition.op == "=")
        return cmp == 0;
    if (condition.op == "<>")
        return cmp != 0;
    *known = false;
    return false;
}

// The value of `column` for one entry; none for an unknown column.
std::optional<std::string> SimColumn(const std::string& column, const std::string& number, const std::string& name,
                                     const std::vector<std::string>& info, bool still)
{
    if (column == "[stillid]" || column == "[id]" || column == "id")
        return number;
    if (column == "[name]")
        return name;
    if (column == "[crdate]")
        return std::string();
    const size_t description = still ? kSimDescriptionText : 0;
    if (column == "[desc]")
        return info.size() > description ? info[description] : std::string();
    if (column.size() == 6 && column.rfind("[fld", 0) == 0 && column[4] >= '1' && column[4] <= '8' &&
        column[5] == ']') {
        const size_t field = kSimFirstFieldText + static_cast<size_t>(column[4] - '1');
        return still && info.size() > field ? info[field] : std::string();
    }
    return std::nullopt;
}

clipserver::Fields SimListReply(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += '\n';
        text += name;
    }
    return {clipserver::kReplyOk, std::to_string(names.size()), text};
}

// Nearest-pixel scaling of B, G, R, A rows.
std::string SimScalePicture(const SimStill& still)
{
    std::string out(static_cast<size_t>(kSimThumbWidth) * kSimThumbHeight * 4, '\0');
    if (still.width < 1 || still.height < 1 ||
        still.pixels.size() != static_cast<size_t>(still.width) * static_cast<size_t>(still.height) * 4)
        return out;
    for (int32_t y = 0; y < kSimThumbHeight; ++y) {
        const int32_t sy = y * still.height / kSimThumbHeight;
        for (int32_t x = 0; x < kSimThumbWidth; ++x) {
            const int32_t sx = x * still.width / kSimThumbWidth;
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(still.width) + sx) * 4;
            const size_t to = (static_cast<size_t>(y) * kSimThumbWidth + x) * 4;
            out.replace(to, 4, still.pixels, from, 4);
        }
    }
    return out;
}

} // namespace

void CSimClipServer::PutClip(const std::string& name, SimClip clip)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_clips[name] = std::move(clip);
}

void CSimClipServer::SetThumbnailReply(const std::string& name, clipserver::Fields fields)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_thumbnailReplies[name] = std::move(fields);
}

clipserver::Fields CSimClipServer::AnswerList(const clipserver::Fields& request)
{
    // LIST STILLS|CLIPS RANGE first last, or LIST STILLS|CLIPS FILTER text
    if (request.size() < 4 || (request[1] != "STILLS" && request[1] != "CLIPS"))
        return {clipserver::kReplyError, "LIST needs STILLS or CLIPS and a form"};
    const bool stills = request[1] == "STILLS";
    std::optional<std::vector<SimCondition>> conditions;
    long first = 0;
    long last = 0;
    if (request[2] == "RANGE" && request.size() == 5 && SimIsDigits(request[3]) && SimIsDigits(request[4])) {
        first = std::stol(request[3]);
        last = std::stol(request[4]);
    } else if (request[2] == "FILTER" && request.size() == 4) {
        conditions = SimReadFilter(request[3]);
        if (!conditions)
            return {clipserver::kReplyError, "Cannot read the filter " + request[3]};
    } else {
        return {clipserver::kReplyError, "A list needs a range or a filter"};
    }
    auto passes = [&](const std::string& number, const std::string& name, const std::vector<std::string>& info,
                      bool* bad) {
        if (!conditions) {
            const long n = std::stol(number);
            return n >= first && n <= last;
        }
        for (const SimCondition& condition : *conditions) {
            const std::optional<std::string> value = SimColumn(condition.column, number, name, info, stills);
            bool known = value.has_value();
            if (!known || !SimCompare(*value, condition, &known)) {
                *bad = *bad || !known;
                return false;
            }
        }
        return true;
    };
    std::vector<std::pair<long, std::string>> found;
    bool bad = false;
    if (stills) {
        for (const auto& [name, still] : m_stills) {
            if (!SimIsDigits(name))
                continue;
            const std::string number = std::to_string(std::stol(name));
            if (passes(number, number, still.info, &bad))
                found.emplace_back(std::stol(name), number);
        }
    } else {
        for (const auto& [name, clip] : m_clips) {
            if (passes(std::to_string(clip.event), name, clip.info, &bad))
                found.emplace_back(clip.event, name);
        }
    }
    if (bad)
        return {clipserver::kReplyError, "Cannot read the filter " + request[3]};
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& entry : found)
        names.push_back(entry.second);
    return SimListReply(names);
}

clipserver::Fields CSimClipServer::AnswerThumbnail(const clipserver::Fields& request)
{
    // THUMB STILLS|CLIPS number
    if (request.size() != 3 || !SimIsDigits(request[2]))
        return {clipserver::kReplyError, "THUMB needs a kind and a number"};
    const long number = std::stol(request[2]);
    if (request[1] == "CLIPS") {
        for (const auto& [name, clip] : m_clips) {
            if (clip.event == number && !clip.thumbnail.empty())
                return {clipserver::kReplyOk, std::to_string(kSimThumbWidth), std::to_string(kSimThumbHeight),
                        clip.thumbnail};
        }
        return {clipserver::kReplyError, "No event " + request[2]};
    }
    for (const auto& [name, still] : m_stills) {
        if (!SimIsDigits(name) || std::stol(name) != number)
            continue;
        const auto replaced = m_thumbnailReplies.find(name);
        if (replaced != m_thumbnailReplies.end()) {
            clipserver::Fields reply{clipserver::kReplyOk};
            reply.insert(reply.end(), replaced->second.begin(), replaced->second.end());
            return reply;
        }
        return {clipserver::kReplyOk, std::to_string(kSimThumbWidth), std::to_string(kSimThumbHeight),
                SimScalePicture(still)};
    }
    return {clipserver::kReplyError, "No still " + request[2]};
}

clipserver::Fields CSimClipServer::AnswerEventInfo(const clipserver::Fields& request)
{
    if (request.size() != 2)
        return {clipserver::kReplyError, "EVENTINFO needs a clip name"};
    const auto found = m_clips.find(request[1]);
    if (found == m_clips.end() || found->second.info.size() != kSimClipTexts)
        return {clipserver::kReplyError, "No clip " + request[1]};
    clipserver::Fields reply{clipserver::kReplyOk};
    reply.insert(reply.end(), found->second.info.begin(), found->second.info.end());
    return reply;
}

} // namespace orvia::sim
