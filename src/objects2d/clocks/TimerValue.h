#pragma once

// CTimerValue: elapsed seconds of a timer, counted on the owner's time base
// from a reference time (when counting last started) and a base value (the
// value then). CTimerUpValue counts up to the format's maximum,
// CTimerDownValue down to zero; both stop their owner at the end.
//
// The text is made without the C library's printf: the stored output format
// comes from message files, so only its own field references ("%N$[.]nd")
// and doubled percent signs are formatted; anything else is shown as it is.

#include "objects2d/clocks/ClockTimerValue.h"
#include "objects2d/clocks/TimerFormat.h"

#include <vector>

namespace orvia {

class CTimerValue : public CClockTimerValue
{
public:
    explicit CTimerValue(IClockTimerOwner* owner);

    std::string GetText(bool update) override { return FormatValue(update, false); }
    void Start(double referenceTime) override;
    void Stop(double now) override;
    void Reset() override;
    std::string GetFieldText() override;
    int32_t SetStartValue(const std::string& text) override;
    void Serialize(CArchive& ar) override;
    double GetReferenceTime() const override { return m_reference; }
    double GetStartValue() const override { return m_start; }
    double GetBaseValue() const override { return m_base; }
    void SetBaseValue(double value) override;

    // The text of the value; with `update` ticked first; `fieldsOnly` uses
    // the literal format.
    std::string FormatValue(bool update, bool fieldsOnly);
    // Moves the value to `now` (0.0: the time base now); answers it.
    virtual double Tick(double now) = 0;
    virtual double GetDefaultStartValue() const = 0;
    virtual bool IsDown() const = 0;

    double GetCurrent() const { return m_current; }
    double GetBase() const { return m_base; }
    double GetMaximum() const { return TimerFormat().GetMaximum(); }

protected:
    const CTimerFormat& TimerFormat() const { return static_cast<const CTimerFormat&>(Format()); }
    double TimeOrNow(double now) const { return now != 0.0 ? now : Now(); }
    double Elapsed(double now) const;
    void SetCurrent(double value) { m_current = value; }
    void NotifyOwner(double value);

private:
    struct FieldValues;
    std::string FormatFields(const std::string& format, const FieldValues& values) const;

    double m_current = 0.0;
    double m_reference = 0.0;
    double m_base = 0.0;
    double m_start = 0.0;
    bool m_makingFieldText = false;
};

} // namespace orvia
