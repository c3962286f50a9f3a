#pragma once

// CTimerFormat: the format of a count-up or count-down timer. A field is a
// run of one letter whose length n is its digit count:
//   H or h (n 1..3)  hours                                   (argument 1)
//   m (n 1..3)       total minutes when first, else minutes   (3 / 2)
//   s (n 1..3)       total seconds when first, else seconds   (5 / 4)
//   f (n 1..2)       tenths or hundredths of a second         (6)
// Every field after the first has two letters. "0" before the first field
// pads it with zeros; "-0" also suppresses it when its value is zero. White
// space, ", . / : ;" and double-quoted text are copied.
//
// The output is a positional printf string ("mm:ss" gives "%3$2d:%4$.2d");
// the literal format is the pattern with each field replaced by its reference.
// The maximum is the largest value the fields can show (5999.99 for "mm:ss").
//
// Flags: 2 seconds, 4 minutes, 8 hours, 0x400 tenths, 0x800 hundredths.

#include "objects2d/clocks/ClockTimerFormat.h"

namespace orvia {

class CTimerFormat : public CClockTimerFormat
{
public:
    enum Flag : uint32_t {
        kSeconds = 2,
        kMinutes = 4,
        kHours = 8,
        kTenths = 0x400,
        kHundredths = 0x800,
    };
    static constexpr uint32_t kOwnVersion = 1;
    // The formatted text must fit the value's work buffers.
    static constexpr std::size_t kMaxOutputLength = 75;

    CTimerFormat() = default;
    // Raises the parse result (-1) when the pattern is invalid.
    explicit CTimerFormat(const std::string& pattern);

    int32_t Parse(const std::string& pattern, std::string* output, std::string* literal, uint32_t* flags) override;
    std::string GlyphSet() const override;

    // The largest value in seconds the fields can show.
    double GetMaximum() const { return m_maximum; }

protected:
    void SerializeOwn(CArchive& ar) override;
    void CommitParse() override { m_maximum = m_parsedMaximum; }

private:
    double m_maximum = 0.0;
    double m_parsedMaximum = 0.0;
};

} // namespace orvia
