#pragma once

// CRegexExpr: one POSIX extended regular expression searched within a range
// of a byte text (glibc's REG_STARTEND), keeping the captured groups of the
// last match as strings. The macro text parser compiles each of its
// expressions once per parse and runs them line by line.

#include <regex.h>

#include <string>
#include <vector>

namespace orvia::macros {

class CRegexExpr
{
public:
    // Execute's answer when the range holds no match (regexec's REG_NOMATCH).
    static constexpr int kNoMatch = REG_NOMATCH;

    CRegexExpr(std::string pattern, int compileFlags, int executeFlags);
    ~CRegexExpr();
    CRegexExpr(const CRegexExpr&) = delete;
    CRegexExpr& operator=(const CRegexExpr&) = delete;

    // Compiles the pattern (an earlier compiled form is freed first) with
    // `flags`, or the stored flags for -1: 0 or the library's code.
    int Compile(int flags = -1);
    // Searches text[start, end): 0 on a match (the groups are then kept),
    // kNoMatch, or an error code. `flags` -1: the stored ones.
    int Execute(const std::string& text, size_t start, size_t end, int flags = -1);

    size_t CaptureCount() const { return m_captures.size(); }
    // Null when out of range.
    const std::string* Capture(size_t index) const;
    // The library's message for a code (at most 255 characters).
    std::string ErrorText(int code) const;
    bool IsCompiled() const { return m_compiled; }

private:
    std::string m_pattern;
    int m_compileFlags;
    int m_executeFlags;
    int m_compiledFlags = 0;
    regex_t m_regex{};
    bool m_compiled = false;
    std::vector<std::string> m_captures;
};

} // namespace orvia::macros
