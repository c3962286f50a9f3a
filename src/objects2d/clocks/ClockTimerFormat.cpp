#include "objects2d/clocks/ClockTimerFormat.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

namespace orvia {

int32_t CClockTimerFormat::SetFormat(const std::string& pattern)
{
    std::string output;
    std::string literal;
    uint32_t flags = 0;
    if (pattern.size() > kMaxPatternLength || Parse(pattern, &output, &literal, &flags) != 0)
        return -1;
    m_pattern = pattern;
    m_output = std::move(output);
    m_literal = std::move(literal);
    m_flags = flags;
    CommitParse();
    return 0;
}

bool CClockTimerFormat::IsValid(const std::string& pattern)
{
    // Parse has side effects only through CommitParse, which is not called.
    std::string output;
    std::string literal;
    uint32_t flags = 0;
    return pattern.size() <= kMaxPatternLength && Parse(pattern, &output, &literal, &flags) == 0;
}

int32_t CClockTimerFormat::Parse(const std::string&, std::string*, std::string*, uint32_t*)
{
    return -1;
}

void CClockTimerFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        ar << m_pattern << m_output;
        ar << m_flags;
        SerializeOwn(ar);
        return;
    }
    (void)archive::ReadDword(ar);
    std::string pattern;
    std::string output;
    ar >> pattern >> output;
    const uint32_t flags = archive::ReadDword(ar);
    m_pattern = std::move(pattern);
    m_output = std::move(output);
    m_literal = m_output;
    m_flags = flags;
    SerializeOwn(ar);
}

void AddGlyphs(std::string& set, const std::string& chars)
{
    for (char c : chars) {
        if (set.find(c) == std::string::npos)
            set.push_back(c);
    }
}

} // namespace orvia
