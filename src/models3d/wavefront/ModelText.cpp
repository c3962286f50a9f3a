#include "models3d/wavefront/ModelText.h"

#include "platform/archive/RegularFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvia {

namespace {

// Reading stops at this size: far beyond any model an operator loads, and
// short of what would take the process's memory.
constexpr std::size_t kMaxModelFileBytes = std::size_t{1} << 31;

} // namespace

bool ModelText::ReadRegularFile(const std::string& localPath, std::string* bytes)
{
    return orvia::ReadWholeRegularFile(localPath, kMaxModelFileBytes, *bytes) == 0;
}

ModelText::ModelText(std::string bytes) : m_bytes(std::move(bytes))
{
    const std::string_view all(m_bytes);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        const size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_lines.push_back(line);
        start = next;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

std::string_view LineWords::Next()
{
    while (m_at < m_line.size() && IsBlank(m_line[m_at]))
        ++m_at;
    const size_t start = m_at;
    while (m_at < m_line.size() && !IsBlank(m_line[m_at]))
        ++m_at;
    return m_line.substr(start, m_at - start);
}

int32_t ParseInt(std::string_view text, size_t* used)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t digits = at;
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (value < kLimit)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == digits) {
        *used = 0;
        return 0;
    }
    *used = at;
    if (negative)
        return value >= kLimit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-value);
    return value >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

float ParseFloat(std::string_view text, size_t* used)
{
    size_t at = 0;
    if (at < text.size() && text[at] == '+')
        ++at;
    float value = 0.0f;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument) {
        *used = 0;
        return 0.0f;
    }
    *used = static_cast<size_t>(result.ptr - text.data());
    // Out of range: 0 for a tiny value, else the largest finite one of its
    // sign; "inf" and "nan" count as 0 (no model coordinate is either).
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view number = text.substr(at, *used - at);
        const size_t exponent = number.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < number.size() &&
                          number[exponent + 1] == '-';
        value = tiny ? 0.0f : std::numeric_limits<float>::max();
        if (!number.empty() && number[0] == '-')
            value = -value;
    }
    if (!std::isfinite(value))
        value = 0.0f;
    return value;
}

int ReadFloats(LineWords& words, float* out, int count)
{
    int read = 0;
    while (read < count) {
        const std::string_view word = words.Next();
        size_t used = 0;
        const float value = ParseFloat(word, &used);
        if (used == 0)
            break;
        out[read++] = value;
    }
    return read;
}

} // namespace orvia
