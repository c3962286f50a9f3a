#pragma once

// CClockFormat: the format of a clock. The pattern language, read left to
// right (outside double quotes every character must be one of these):
//   white space          copied
//   "..."                quoted text, copied ("%" doubled)
//   , . / : ;            copied
//   0                    zero prefix of the next field
//   B                    month number        D, DD  day of month
//   HH, hh               24- or 12-hour hour mm, ss minutes, seconds
//   M, MM                month name (short, full)
//   W, WW                weekday name (short, full)
//   N                    AM/PM marker        Y, YY  two- or four-digit year
//   +h[h][:mm], -h[h][:mm] time offset added to the time of day
//   - (no digit after)   a literal minus
// The output is a strftime string that uses "%#X" for a field without
// leading zero (the stored form); the value translates it for the C library.
//
// Flags: 2 seconds, 4 minutes, 8 hour, 16 AM/PM, 32 weekday, 64 day,
// 128 month, 256 year, 512 time offset.

#include "objects2d/clocks/ClockTimerFormat.h"

namespace orvia {

class CClockFormat : public CClockTimerFormat
{
public:
    enum Flag : uint32_t {
        kSeconds = 2,
        kMinutes = 4,
        kHour = 8,
        kAmPm = 16,
        kWeekday = 32,
        kDay = 64,
        kMonth = 128,
        kYear = 256,
        kOffset = 512,
    };
    static constexpr uint32_t kOwnVersion = 1;
    static constexpr uint32_t kUserDefaultLocale = 1024;

    CClockFormat() = default;
    // Raises the parse result (-1) when the pattern is invalid.
    explicit CClockFormat(const std::string& pattern);

    int32_t Parse(const std::string& pattern, std::string* output, std::string* literal, uint32_t* flags) override;
    std::string GlyphSet() const override;

    // Seconds added to the time of day.
    int32_t GetOffset() const { return m_offset; }
    uint32_t GetLocaleId() const { return m_localeId; }

protected:
    void SerializeOwn(CArchive& ar) override;
    void CommitParse() override { m_offset = m_parsedOffset; }

private:
    int32_t m_offset = 0;
    int32_t m_parsedOffset = 0;
    uint32_t m_localeId = kUserDefaultLocale;
};

} // namespace orvia
