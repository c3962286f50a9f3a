#pragma once

// CClockTimerValue: the value part of a clock or timer: what time it shows
// and the text made from it. It owns the format (CClockTimerFormat) and
// stores both in the clock/timer record. CClockValue shows the time of day;
// CTimerValue (CTimerUpValue, CTimerDownValue) counts elapsed seconds.
//
// Times are doubles in seconds; a time argument of 0.0 means "now" on the
// owner's time base.

#include "objects2d/clocks/ClockTimerFormat.h"

#include <memory>
#include <string>

class CArchive;

namespace orvia {

class IClockTimerOwner;

class CClockTimerValue
{
public:
    static constexpr uint32_t kRecordVersion = 1;

    CClockTimerValue(IClockTimerOwner* owner, std::unique_ptr<CClockTimerFormat> format);
    virtual ~CClockTimerValue();
    CClockTimerValue(const CClockTimerValue&) = delete;
    CClockTimerValue& operator=(const CClockTimerValue&) = delete;

    // Parses and installs a format pattern; 0 or -1 (the old format stays).
    virtual int32_t SetFormat(const std::string& pattern);
    // The text to show; with `update` the value is ticked first.
    virtual std::string GetText(bool update) = 0;
    virtual void Start(double referenceTime) { (void)referenceTime; }
    virtual void Stop(double now) { (void)now; }
    virtual void Reset() {}
    // The digits and separators of the start value (timers).
    virtual std::string GetFieldText() { return {}; }
    // Reads a start value from text (timers); 0 or -1.
    virtual int32_t SetStartValue(const std::string& text) { (void)text; return -1; }
    // The characters the text can contain (see CClockTimerFormat::GlyphSet).
    std::string GlyphSet() const { return m_format->GlyphSet(); }
    virtual void Serialize(CArchive& ar);
    // 0.01 with hundredths, 0.1 with tenths, else 1.0.
    double GetResolution() const;
    virtual double GetReferenceTime() const { return 0.0; }
    virtual double GetStartValue() const { return 0.0; }
    // The value counting goes on from (timers): what the value shows when
    // stopped, and what it counts from at its next start. The stored start
    // value stays; Reset returns to it.
    virtual double GetBaseValue() const { return 0.0; }
    virtual void SetBaseValue(double value) { (void)value; }
    bool IsValidFormat(const std::string& pattern) const { return m_format->IsValid(pattern); }

    CClockTimerFormat& Format() { return *m_format; }
    const CClockTimerFormat& Format() const { return *m_format; }

protected:
    IClockTimerOwner* Owner() const { return m_owner; }
    // The owner's time base now (the monotonic clock without an owner).
    double Now() const;

private:
    IClockTimerOwner* m_owner;
    std::unique_ptr<CClockTimerFormat> m_format;
};

} // namespace orvia
