#include "StrokeDefinitions.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace mt7_stroke_sim {

namespace {

constexpr size_t kMaxStrokes = 256;
constexpr size_t kMaxNameLength = 64;
const std::array<const char*, 8> kCompass{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

void SkipSpace(std::string_view text, size_t* at)
{
    while (*at < text.size() && std::isspace(static_cast<unsigned char>(text[*at])))
        ++*at;
}

bool Expect(std::string_view text, size_t* at, std::string_view word)
{
    SkipSpace(text, at);
    if (text.substr(*at, word.size()) != word)
        return false;
    *at += word.size();
    return true;
}

// name="value" pairs up to "/>"; false on anything else.
bool ReadAttributes(std::string_view text, size_t* at, StrokeDefinition* stroke)
{
    bool named = false;
    bool directed = false;
    for (;;) {
        SkipSpace(text, at);
        if (text.substr(*at, 2) == "/>") {
            *at += 2;
            return named && directed;
        }
        size_t end = *at;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string_view key = text.substr(*at, end - *at);
        *at = end;
        if (key.empty() || !Expect(text, at, "=") || !Expect(text, at, "\""))
            return false;
        const size_t close = text.find('"', *at);
        if (close == std::string_view::npos)
            return false;
        const std::string value(text.substr(*at, close - *at));
        *at = close + 1;
        if (key == "name") {
            if (value.empty() || value.size() > kMaxNameLength || named)
                return false;
            stroke->name = value;
            named = true;
        } else if (key == "direction") {
            bool known = value == "Any";
            for (const char* compass : kCompass)
                known = known || value == compass;
            if (!known || directed)
                return false;
            stroke->direction = value;
            directed = true;
        } else if (key == "minLength" || key == "maxLength") {
            char* stop = nullptr;
            const double number = std::strtod(value.c_str(), &stop);
            if (value.empty() || *stop != '\0' || !std::isfinite(number) || number < 0.0)
                return false;
            (key == "minLength" ? stroke->minLength : stroke->maxLength) = number;
        } else {
            return false;
        }
    }
}

} // namespace

std::optional<std::vector<StrokeDefinition>> ParseStrokeDefinitions(std::string_view text)
{
    size_t at = 0;
    SkipSpace(text, &at);
    if (text.substr(at, 5) == "<?xml") {
        const size_t end = text.find("?>", at);
        if (end == std::string_view::npos)
            return std::nullopt;
        at = end + 2;
    }
    if (!Expect(text, &at, "<strokes>"))
        return std::nullopt;
    std::vector<StrokeDefinition> strokes;
    for (;;) {
        SkipSpace(text, &at);
        if (Expect(text, &at, "</strokes>"))
            break;
        if (strokes.size() >= kMaxStrokes || !Expect(text, &at, "<stroke"))
            return std::nullopt;
        StrokeDefinition stroke;
        if (!ReadAttributes(text, &at, &stroke))
            return std::nullopt;
        if (stroke.maxLength >= 0.0 && stroke.maxLength < stroke.minLength)
            return std::nullopt;
        strokes.push_back(std::move(stroke));
    }
    SkipSpace(text, &at);
    if (at != text.size() || strokes.empty())
        return std::nullopt;
    return strokes;
}

const StrokeDefinition* MatchStroke(const std::vector<StrokeDefinition>& definitions, double x0, double y0, double x1,
                                    double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length))
        return nullptr;
    // Bearing from up towards right, 0 to 2π; its compass sector of π/4.
    constexpr double kTwoPi = 6.283185307179586;
    double bearing = std::atan2(dx, dy);
    if (bearing < 0.0)
        bearing += kTwoPi;
    const auto sector = static_cast<size_t>(std::lround(bearing / (kTwoPi / 8.0))) % kCompass.size();
    for (const StrokeDefinition& stroke : definitions) {
        if (stroke.direction != "Any" && stroke.direction != kCompass[sector])
            continue;
        if (length < stroke.minLength || (stroke.maxLength >= 0.0 && length > stroke.maxLength))
            continue;
        return &stroke;
    }
    return nullptr;
}

} // namespace mt7_stroke_sim
