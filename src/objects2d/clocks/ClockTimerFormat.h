#pragma once

// CClockTimerFormat: what a clock or timer shows, written in the operators'
// short format language ("0hh:mm", "mm:ss") and parsed once into the string
// the value formats with: a strftime string for clocks (CClockFormat), a
// positional printf string for timers (CTimerFormat). The parse also yields
// the flag word of the fields present; subclasses derive their own facts
// (a clock's time offset, a timer's largest showable value).
//
// A failed parse answers -1 and leaves every field as it was.

#include <cstdint>
#include <string>

class CArchive;

namespace orvia {

class CClockTimerFormat
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    // Patterns longer than this are refused (the formatted text works in
    // buffers of 80 characters).
    static constexpr std::size_t kMaxPatternLength = 64;

    virtual ~CClockTimerFormat() = default;

    // Parses `pattern` and, only on success, installs it with its output and
    // literal formats and flags; 0 or -1.
    int32_t SetFormat(const std::string& pattern);
    // Whether `pattern` parses; nothing changes.
    bool IsValid(const std::string& pattern);

    // The format record (little-endian): version, pattern and output format as
    // archive strings, flags, then the subclass's own part.
    virtual void Serialize(CArchive& ar);

    // Parses a pattern into the output and literal formats and the flags;
    // 0 or -1. The base knows no language and answers -1.
    virtual int32_t Parse(const std::string& pattern, std::string* output, std::string* literal, uint32_t* flags);

    // The characters the formatted text can ever contain, in first-seen
    // order (each once): given to the owner window so that its glyphs are
    // cached before playout. The base has none.
    virtual std::string GlyphSet() const { return {}; }

    const std::string& GetPattern() const { return m_pattern; }
    const std::string& GetOutputFormat() const { return m_output; }
    const std::string& GetLiteralFormat() const { return m_literal; }
    void SetLiteralFormat(const std::string& literal) { m_literal = literal; }
    uint32_t GetFlags() const { return m_flags; }

protected:
    // The subclass's part of the record after the flags.
    virtual void SerializeOwn(CArchive& ar) { (void)ar; }
    // Called after a successful parse was installed (and after a load).
    virtual void CommitParse() {}

private:
    std::string m_pattern;
    std::string m_output;
    std::string m_literal;
    uint32_t m_flags = 0;
};

// Adds every character of `chars` that `set` does not hold yet.
void AddGlyphs(std::string& set, const std::string& chars);

} // namespace orvia
