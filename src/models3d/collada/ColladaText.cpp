#include "models3d/collada/ColladaText.h"

#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace orvia::collada {

namespace {

bool IsListSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool IsDroppable(const std::string& token)
{
    return token.empty() || token == " " || token == "\t" || token == "\n";
}

void DropBlanks(std::vector<std::string>& tokens)
{
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(), IsDroppable), tokens.end());
}

// The longest prefix of `token` that reads as a number (after an optional
// sign), as strtod would take it; 0 when there is none. A decimal comma
// (files written under a comma locale) reads as the decimal point: in a
// white-space separated list a comma can mean nothing else.
double ConvertFloat(const char* begin, const char* end)
{
    constexpr size_t kMaxLength = 64;
    char copy[kMaxLength];
    if (static_cast<size_t>(end - begin) <= kMaxLength && std::find(begin, end, '.') == end &&
        std::find(begin, end, ',') != end) {
        const size_t length = static_cast<size_t>(end - begin);
        std::replace_copy(begin, end, copy, ',', '.');
        begin = copy;
        end = copy + length;
    }
    while (begin < end && IsListSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        return 0.0;
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

int32_t ConvertInt(const char* begin, const char* end)
{
    while (begin < end && IsListSpace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    if (ec == std::errc::result_out_of_range)
        return (begin < end && *begin == '-') ? INT32_MIN : INT32_MAX;
    if (ec != std::errc())
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Calls `take` with each white-space-separated token of the text (ASCII
// only; other characters end up in the token and stop its number).
template <typename Take>
void ForEachListToken(const pel::WString& text, Take take)
{
    constexpr size_t kMaxTokenLength = 64;
    char token[kMaxTokenLength];
    const char16_t* chars = text.data();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && IsListSpace(chars[i]))
            ++i;
        if (i >= n)
            break;
        size_t length = 0;
        while (i < n && !IsListSpace(chars[i])) {
            if (length < kMaxTokenLength) {
                const char16_t c = chars[i];
                token[length++] = c < 0x80 ? static_cast<char>(c) : '?';
            }
            ++i;
        }
        take(token, token + length);
    }
}

} // namespace

Element* GetChildElement(Element* element, const char* name)
{
    if (!element || !name)
        return nullptr;
    const pel::WString wide = NarrowToWide(name);
    const int count = element->GetChildCount();
    for (int i = 0; i < count; ++i) {
        Element* child = element->GetChildElement(i);
        if (!child)
            continue;
        const bool match = wide == child->GetTagName();
        child->Release(); // the tree keeps it alive
        if (match)
            return child;
    }
    return nullptr;
}

bool GetChildElements(Element* element, const char* name, std::vector<Element*>& list)
{
    list.clear();
    if (!element || !name)
        return false;
    const pel::WString wide = NarrowToWide(name);
    const int count = element->GetChildCount();
    for (int i = 0; i < count; ++i) {
        Element* child = element->GetChildElement(i);
        if (!child)
            continue;
        if (wide == child->GetTagName())
            list.push_back(child);
        child->Release();
    }
    return !list.empty();
}

std::string GetElementText(Element* element)
{
    return element ? WideToNarrow(element->GetText()) : std::string();
}

std::string GetElementAttribute(Element* element, const char* name)
{
    if (!element || !name)
        return {};
    pel::WString value;
    if (pel::Failed(element->GetAttribute(NarrowToWide(name).c_str(), value)))
        return {};
    return WideToNarrow(value);
}

int SplitString(const std::string& text, std::vector<std::string>& tokens, char separator, bool drop)
{
    tokens.clear();
    size_t start = 0;
    size_t found = text.find(separator);
    while (found != std::string::npos) {
        tokens.push_back(text.substr(start, found - start + 1));
        start = found + 1;
        found = text.find(separator, start);
    }
    tokens.push_back(text.substr(start));
    if (drop)
        DropBlanks(tokens);
    return static_cast<int>(tokens.size());
}

int SplitString(const std::string& text, std::vector<std::string>& tokens, char first, char second, bool drop)
{
    tokens.clear();
    const auto nextSeparator = [&](size_t from) {
        return std::min(text.find(first, from), text.find(second, from));
    };
    size_t start = 0;
    size_t found = nextSeparator(0);
    while (found != std::string::npos) {
        tokens.push_back(text.substr(start, found - start + 1));
        start = found + 1;
        found = nextSeparator(found + 2);
    }
    tokens.push_back(text.substr(start));
    if (drop)
        DropBlanks(tokens);
    return static_cast<int>(tokens.size());
}

void SplitByString(const std::string& text, std::vector<std::string>& pieces, const std::string& delimiter)
{
    pieces.clear();
    if (delimiter.empty()) {
        pieces.push_back(text);
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(delimiter, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}

void RemoveWhitespace(std::string& text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; }),
               text.end());
}

std::vector<int32_t> ParseIntList(Element* element)
{
    std::vector<int32_t> values;
    if (!element)
        return values;
    const pel::WString text = element->Text();
    values.reserve(text.size() / 2);
    ForEachListToken(text, [&](const char* begin, const char* end) { values.push_back(ConvertInt(begin, end)); });
    values.shrink_to_fit();
    return values;
}

std::vector<float> ParseFloatList(Element* element)
{
    std::vector<float> values;
    if (!element)
        return values;
    const pel::WString text = element->Text();
    values.reserve(text.size() / 4);
    ForEachListToken(text, [&](const char* begin, const char* end) {
        values.push_back(static_cast<float>(ConvertFloat(begin, end)));
    });
    values.shrink_to_fit();
    return values;
}

std::vector<std::string> ParseStringList(Element* element)
{
    std::vector<std::string> words;
    if (!element)
        return words;
    const pel::WString text = element->Text();
    ForEachListToken(text, [&](const char* begin, const char* end) { words.emplace_back(begin, end); });
    return words;
}

float ParseFloat(const std::string& text)
{
    return static_cast<float>(ConvertFloat(text.data(), text.data() + text.size()));
}

int32_t ParseInt(const std::string& text)
{
    return ConvertInt(text.data(), text.data() + text.size());
}

std::string WideToNarrow(const pel::WString& text)
{
    std::string out;
    pel::ToUtf8(out, text.c_str());
    return out;
}

pel::WString NarrowToWide(const std::string& text)
{
    pel::WString out;
    pel::FromUtf8(out, text.c_str());
    return out;
}

} // namespace orvia::collada
