#include "macros/grammar/RegexExpr.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvia::macros {

namespace {

// Group 0 and the groups the parser's expressions have, with room to spare.
constexpr size_t kRegexMaxGroups = 10;
constexpr size_t kRegexErrorTextSize = 256;

} // namespace

CRegexExpr::CRegexExpr(std::string pattern, int compileFlags, int executeFlags)
    : m_pattern(std::move(pattern)), m_compileFlags(compileFlags), m_executeFlags(executeFlags)
{
}

CRegexExpr::~CRegexExpr()
{
    if (m_compiled)
        regfree(&m_regex);
}

int CRegexExpr::Compile(int flags)
{
    if (m_compiled) {
        regfree(&m_regex);
        m_compiled = false;
    }
    const int used = flags == -1 ? m_compileFlags : flags;
    const int code = regcomp(&m_regex, m_pattern.c_str(), used);
    m_compiled = code == 0;
    m_compiledFlags = used;
    return code;
}

int CRegexExpr::Execute(const std::string& text, size_t start, size_t end, int flags)
{
    m_captures.clear();
    if (!m_compiled)
        return REG_BADPAT;
    if (start > end || end > text.size())
        return REG_BADPAT;
    std::array<regmatch_t, kRegexMaxGroups> groups{};
    groups[0].rm_so = static_cast<regoff_t>(start);
    groups[0].rm_eo = static_cast<regoff_t>(end);
    const int used = (flags == -1 ? m_executeFlags : flags) | REG_STARTEND;
    const int code = regexec(&m_regex, text.c_str(), groups.size(), groups.data(), used);
    if (code != 0)
        return code;
    // Group 0 and each group of the pattern; one that took no part is empty.
    // An expression compiled without groups reports none.
    if (m_compiledFlags & REG_NOSUB)
        return 0;
    const size_t count = std::min(groups.size(), m_regex.re_nsub + 1);
    for (size_t index = 0; index < count; ++index) {
        const regmatch_t& group = groups[index];
        if (group.rm_so < 0)
            m_captures.emplace_back();
        else
            m_captures.emplace_back(text, static_cast<size_t>(group.rm_so),
                                    static_cast<size_t>(group.rm_eo - group.rm_so));
    }
    return 0;
}

const std::string* CRegexExpr::Capture(size_t index) const
{
    return index < m_captures.size() ? &m_captures[index] : nullptr;
}

std::string CRegexExpr::ErrorText(int code) const
{
    std::array<char, kRegexErrorTextSize> text{};
    regerror(code, m_compiled ? &m_regex : nullptr, text.data(), text.size());
    return std::string(text.data());
}

} // namespace orvia::macros
