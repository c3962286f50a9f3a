#pragma once

// CClockTimerProxy: the element proxy of a clock or timer (a text window
// that shows the time of day, or counts up or down). It adds the display
// format and its check, a timer's reset time, the justification of the
// text, the clock's actions by name ("Start", "Stop", ... "Toggle Anim",
// exact case) and time notifications, and hands out the text object of the
// clock's row as its Text.
//
// Members after the element's, in map order: ResetTime, Format, Action,
// AddNotification, DelNotification, Justify, ValidateFormat.

#include "automation/elements/ElementProxy.h"

class CClockTimer;

namespace orvia::automation {

class CClockTimerProxy : public CElementProxy
{
public:
    CClockTimerProxy(CClockTimer* clock, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CClockTimerProxy"; }

    // A timer's reset value in its format ("" for a clock).
    QString GetResetTime();
    void SetResetTime(const QString& text);
    // The format as last set; a format that does not parse leaves it.
    QString GetFormat();
    void SetFormat(const QString& format);
    // FALSE and nothing done when no action has exactly that name.
    bool Action(const QString& name);
    // The id of the notification at `frame` of the clock's output (one
    // made when there is none at that time); -1 without a clock.
    int32_t AddNotification(int32_t frame);
    void DelNotification(int32_t id);
    // The stored justification; 3 when never set.
    int32_t GetJustify();
    void SetJustify(int32_t justify);
    bool ValidateFormat(const QString& format);
    // The free-form text object of the clock's current row (else of the row
    // of its first element); null without one.
    CDispatchObject* Text() override;

protected:
    ~CClockTimerProxy() override = default;

private:
    // Runs body(clock, node) while the element lives; false without a clock.
    template <class Body>
    bool WithClock(Body&& body)
    {
        bool ran = false;
        ReachElement([&](CPrimitive* primitive, CNode* node) {
            if (CClockTimer* clock = primitive ? AsClock(*primitive) : nullptr) {
                ran = true;
                body(*clock, node);
            }
        });
        return ran;
    }
    static CClockTimer* AsClock(CPrimitive& primitive);
};

} // namespace orvia::automation
