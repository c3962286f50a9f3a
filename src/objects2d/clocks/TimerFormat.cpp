#include "objects2d/clocks/TimerFormat.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace orvia {

namespace {

bool IsSeparator(char c)
{
    return c == ',' || c == '.' || c == '/' || c == ':' || c == ';';
}

// The state of one timer parse.
class TimerParser
{
public:
    explicit TimerParser(const std::string& pattern) : m_pattern(pattern) {}

    bool Run();
    std::string output;
    std::string literal;
    uint32_t flags = 0;
    double maximum = 0.0;

private:
    bool Step();
    bool Field(char letter, std::size_t run);
    bool Fraction(std::size_t run);
    void Append(const std::string& text)
    {
        output += text;
        literal += text;
    }

    const std::string& m_pattern;
    std::size_t m_pos = 0;
    bool m_zero = false;
    bool m_suppress = false;
    bool m_quoted = false;
    bool m_fieldSeen = false;
};

std::string Reference(int32_t argument, std::size_t digits, bool padWithZeros)
{
    char text[24];
    std::snprintf(text, sizeof text, padWithZeros ? "%%%d$.%dd" : "%%%d$%dd", argument, static_cast<int>(digits));
    return text;
}

bool TimerParser::Run()
{
    while (m_pos < m_pattern.size()) {
        if (!Step())
            return false;
    }
    return !m_zero && !m_quoted && output.size() <= CTimerFormat::kMaxOutputLength;
}

bool TimerParser::Field(char letter, std::size_t run)
{
    const bool hours = letter == 'H' || letter == 'h';
    const bool minutes = letter == 'm';
    const uint32_t flag = hours ? CTimerFormat::kHours : (minutes ? CTimerFormat::kMinutes : CTimerFormat::kSeconds);
    if ((flags & flag) || run > 3 || (m_fieldSeen && run != 2) || (m_fieldSeen && m_zero))
        return false;
    int32_t argument = hours ? 1 : (minutes ? (m_fieldSeen ? 2 : 3) : (m_fieldSeen ? 4 : 5));
    const double unit = hours ? 3600.0 : (minutes ? 60.0 : 1.0);
    maximum = std::max(maximum, std::pow(10.0, static_cast<double>(run)) * unit - 0.01);
    const std::size_t digits = m_suppress ? 0 : run;
    if (!m_fieldSeen && !m_zero)
        Append(Reference(argument, digits, false));
    else
        Append(Reference(argument, digits, true));
    flags |= flag;
    m_fieldSeen = true;
    m_zero = false;
    m_suppress = false;
    return true;
}

bool TimerParser::Fraction(std::size_t run)
{
    if (run > 2 || (flags & (CTimerFormat::kTenths | CTimerFormat::kHundredths)))
        return false;
    maximum = std::max(maximum, 0.99);
    // A pending zero prefix is not used up here: the parse then fails at the end.
    Append(Reference(6, run, true));
    flags |= run == 1 ? CTimerFormat::kTenths : CTimerFormat::kHundredths;
    return true;
}

bool TimerParser::Step()
{
    const char c = m_pattern[m_pos];
    if (m_quoted) {
        ++m_pos;
        literal.push_back(c);
        if (c == '"') {
            m_quoted = false;
            return true;
        }
        output.push_back(c);
        if (c == '%')
            output.push_back('%');
        return true;
    }
    if (c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f') {
        std::size_t run = 0;
        while (m_pos < m_pattern.size() && m_pattern[m_pos] == c) {
            ++run;
            ++m_pos;
        }
        return c == 'f' ? Fraction(run) : Field(c, run);
    }
    ++m_pos;
    if (c == '"') {
        if (m_zero)
            return false;
        m_quoted = true;
        literal.push_back(c);
        return true;
    }
    if (c == '0' || c == '-') {
        if (c == '-') {
            if (m_pos >= m_pattern.size() || m_pattern[m_pos] != '0')
                return false;
            ++m_pos;
            m_suppress = true;
        }
        if (m_zero || m_fieldSeen)
            return false;
        m_zero = true;
        return true;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
        Append(std::string(1, c));
        return true;
    }
    if (IsSeparator(c) && !m_zero) {
        Append(std::string(1, c));
        return true;
    }
    return false;
}

} // namespace

CTimerFormat::CTimerFormat(const std::string& pattern)
{
    if (SetFormat(pattern) != 0)
        throw int32_t(-1);
}

int32_t CTimerFormat::Parse(const std::string& pattern, std::string* output, std::string* literal, uint32_t* flags)
{
    TimerParser parser(pattern);
    if (!parser.Run())
        return -1;
    *output = parser.output;
    *literal = parser.literal;
    *flags = parser.flags;
    m_parsedMaximum = parser.maximum;
    return 0;
}

std::string CTimerFormat::GlyphSet() const
{
    const std::string& format = GetOutputFormat();
    std::string set;
    bool digitsAdded = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            AddGlyphs(set, "%");
            ++i;
        } else if (c == '%') {
            if (!digitsAdded)
                AddGlyphs(set, "0123456789");
            digitsAdded = true;
            while (i < format.size() && format[i] != 'd')
                ++i;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            AddGlyphs(set, std::string(1, c));
        }
    }
    return set;
}

void CTimerFormat::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_maximum;
        return;
    }
    (void)archive::ReadDword(ar);
    m_maximum = archive::ReadDouble(ar);
}

} // namespace orvia
