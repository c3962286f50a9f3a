#pragma once

// CClockValue: the time of day plus the format's offset, formatted with the
// C library's locale-aware strftime. The wall clock is read once per tick,
// so every field of one text comes from the same second.

#include "objects2d/clocks/ClockFormat.h"
#include "objects2d/clocks/ClockTimerValue.h"

#include <ctime>

namespace orvia {

class CClockValue : public CClockTimerValue
{
public:
    explicit CClockValue(IClockTimerOwner* owner);

    // current = wall clock now (from the owner, else the system) + offset.
    void Tick();
    // Formats `current` (seconds since 1970, offset included).
    std::string FormatTime(int64_t current) const;
    std::string GetText(bool update) override;
    int64_t GetCurrentTime() const { return m_current; }

    // The stored strftime string with "%#X" (no leading zero) turned into
    // the C library's "%-X".
    static std::string ToLibraryFormat(const std::string& format);

private:
    const CClockFormat& ClockFormat() const { return static_cast<const CClockFormat&>(Format()); }

    int64_t m_current = 0;
};

} // namespace orvia
