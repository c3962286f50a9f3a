#include "objects2d/clocks/ClockFormat.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

#include <langinfo.h>

#include <cctype>

namespace orvia {

namespace {

bool IsSeparator(char c)
{
    return c == ',' || c == '.' || c == '/' || c == ':' || c == ';';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The state of one clock parse.
class ClockParser
{
public:
    explicit ClockParser(const std::string& pattern) : m_pattern(pattern) {}

    bool Run();
    std::string output;
    uint32_t flags = 0;
    int32_t offset = 0;

private:
    bool Step();
    bool Quoted(char c);
    bool TimeField(char code, uint32_t flag);
    bool Offset(bool negative);
    char Next() const { return m_pos + 1 < m_pattern.size() ? m_pattern[m_pos + 1] : '\0'; }
    // Takes the zero prefix: whether one was pending.
    bool TakeZero()
    {
        const bool zero = m_zero;
        m_zero = false;
        return zero;
    }

    const std::string& m_pattern;
    std::size_t m_pos = 0;
    bool m_zero = false;
    bool m_quoted = false;
    bool m_timeFieldSeen = false;
};

bool ClockParser::Run()
{
    for (m_pos = 0; m_pos < m_pattern.size(); ++m_pos) {
        if (!Step())
            return false;
    }
    return !m_zero && !m_quoted;
}

bool ClockParser::Quoted(char c)
{
    if (c == '"') {
        m_quoted = false;
    } else {
        output.push_back(c);
        if (c == '%')
            output.push_back('%');
    }
    return true;
}

bool ClockParser::TimeField(char code, uint32_t flag)
{
    if (Next() != m_pattern[m_pos] || (flags & flag))
        return false;
    ++m_pos;
    const bool zero = TakeZero();
    if (m_timeFieldSeen) {
        if (zero)
            return false;
        output += std::string("%") + code;
    } else {
        output += zero ? std::string("%") + code : std::string("%#") + code;
    }
    m_timeFieldSeen = true;
    flags |= flag;
    return true;
}

bool ClockParser::Offset(bool negative)
{
    if (m_zero || (flags & CClockFormat::kOffset))
        return false;
    // One or two digits of hours, then optionally ":" and two digits of minutes.
    std::size_t p = m_pos + 1;
    int32_t hours = 0;
    int32_t digits = 0;
    while (p < m_pattern.size() && IsDigit(m_pattern[p]) && digits < 2) {
        hours = hours * 10 + (m_pattern[p] - '0');
        ++p;
        ++digits;
    }
    if (digits == 0 || hours > 23)
        return false;
    int32_t minutes = 0;
    if (p < m_pattern.size() && m_pattern[p] == ':' && p + 1 < m_pattern.size() && IsDigit(m_pattern[p + 1])) {
        if (p + 2 >= m_pattern.size() || !IsDigit(m_pattern[p + 2]))
            return false;
        minutes = (m_pattern[p + 1] - '0') * 10 + (m_pattern[p + 2] - '0');
        if (minutes > 59 || (p + 3 < m_pattern.size() && IsDigit(m_pattern[p + 3])))
            return false;
        p += 3;
    }
    offset = (hours * 60 + minutes) * 60 * (negative ? -1 : 1);
    flags |= CClockFormat::kOffset;
    m_pos = p - 1;
    return true;
}

bool ClockParser::Step()
{
    const char c = m_pattern[m_pos];
    if (m_quoted)
        return Quoted(c);
    const bool doubled = Next() == c;
    switch (c) {
    case '"':
        if (m_zero)
            return false;
        m_quoted = true;
        return true;
    case '0':
        m_zero = true;
        return true;
    case 'B':
        if (flags & CClockFormat::kMonth)
            return false;
        output += TakeZero() ? "%m" : "%#m";
        flags |= CClockFormat::kMonth;
        return true;
    case 'D':
        if (flags & CClockFormat::kDay)
            return false;
        flags |= CClockFormat::kDay;
        if (doubled) {
            // A pending zero prefix is left for the next field.
            ++m_pos;
            output += "%d";
        } else {
            output += TakeZero() ? "%d" : "%#d";
        }
        return true;
    case 'H':
        return TimeField('H', CClockFormat::kHour);
    case 'h':
        return TimeField('I', CClockFormat::kHour);
    case 'm':
        return TimeField('M', CClockFormat::kMinutes);
    case 's':
        return TimeField('S', CClockFormat::kSeconds);
    case 'M':
        if (m_zero || (flags & CClockFormat::kMonth))
            return false;
        m_pos += doubled ? 1 : 0;
        output += doubled ? "%B" : "%b";
        flags |= CClockFormat::kMonth;
        return true;
    case 'W':
        if (m_zero || (flags & CClockFormat::kWeekday))
            return false;
        m_pos += doubled ? 1 : 0;
        output += doubled ? "%A" : "%a";
        flags |= CClockFormat::kWeekday;
        return true;
    case 'N':
        if (m_zero || (flags & CClockFormat::kAmPm))
            return false;
        output += "%p";
        flags |= CClockFormat::kAmPm;
        return true;
    case 'Y':
        if (doubled) {
            ++m_pos;
            output += TakeZero() ? "%Y" : "%#Y";
        } else {
            m_zero = false;
            output += "%y";
        }
        flags |= CClockFormat::kYear;
        return true;
    case '+':
        return IsDigit(Next()) && Offset(false);
    case '-':
        if (IsDigit(Next()))
            return Offset(true);
        if (m_zero || (flags & CClockFormat::kOffset))
            return false;
        output.push_back('-');
        return true;
    default:
        break;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
        output.push_back(c);
        return true;
    }
    if (IsSeparator(c) && !m_zero) {
        output.push_back(c);
        return true;
    }
    return false;
}

// The locale's names of one kind (nl_langinfo items from `first`, `count`
// of them) as one string.
std::string LocaleNames(nl_item first, int count)
{
    std::string names;
    for (int i = 0; i < count; ++i) {
        if (const char* name = nl_langinfo(static_cast<nl_item>(first + i)))
            names += name;
    }
    return names;
}

// Adds the names, or the fixed fallback when they add nothing new.
void AddNames(std::string& set, const std::string& names, const char* fallback)
{
    const std::size_t before = set.size();
    AddGlyphs(set, names);
    if (set.size() == before)
        AddGlyphs(set, fallback);
}

} // namespace

CClockFormat::CClockFormat(const std::string& pattern)
{
    if (SetFormat(pattern) != 0)
        throw int32_t(-1);
}

int32_t CClockFormat::Parse(const std::string& pattern, std::string* output, std::string* literal, uint32_t* flags)
{
    ClockParser parser(pattern);
    if (!parser.Run())
        return -1;
    *output = parser.output;
    // A clock's literal format stays empty until a load copies the output into it.
    literal->clear();
    *flags = parser.flags;
    m_parsedOffset = parser.offset;
    return 0;
}

std::string CClockFormat::GlyphSet() const
{
    static const std::string kDigits = "0123456789";
    const std::string& format = GetOutputFormat();
    std::string set;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            AddGlyphs(set, std::string(1, c));
            continue;
        }
        std::size_t code = i + 1;
        if (code < format.size() && format[code] == '#')
            ++code;
        if (code >= format.size())
            break;
        i = code;
        switch (format[code]) {
        case 'A':
            AddNames(set, LocaleNames(DAY_1, 7), "ys");
            break;
        case 'a':
            AddNames(set, LocaleNames(ABDAY_1, 7), "FMTSWadehinortu");
            break;
        case 'B':
            AddNames(set, LocaleNames(MON_1, 12), "hism");
            break;
        case 'b':
            AddNames(set, LocaleNames(ABMON_1, 12), "ADFJMNOSabceglnoprtuvy");
            break;
        case 'p': {
            const std::string am = nl_langinfo(AM_STR);
            const std::string pm = nl_langinfo(PM_STR);
            AddGlyphs(set, am.empty() || pm.empty() ? std::string("AMPamp") : am.substr(0, 18) + pm.substr(0, 18));
            break;
        }
        case 'D': case 'H': case 'I': case 'M': case 'S': case 'Y': case 'd': case 'm': case 'y':
            AddGlyphs(set, kDigits);
            break;
        default:
            break;
        }
    }
    return set;
}

void CClockFormat::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_offset;
        return;
    }
    (void)archive::ReadDword(ar);
    m_offset = archive::ReadLong(ar);
}

} // namespace orvia
