#pragma once

// INumericEntry: the numeric entry box ("Numeric Entry") the canvas view
// asks a whole number with ("Enter Scaling Increment"): a title, the range
// and the starting value. A service of the general dialogs; without it the
// view asks nothing and changes nothing.
//
// Implemented by: src/ui/dialogs/NumericEntryRunner.h

#include <QString>

#include <cstdint>

class QWidget;

namespace orvia::views {

class INumericEntry
{
public:
    virtual ~INumericEntry() = default;
    // Shows the box over `owner`; true on OK, with `value` the number typed.
    virtual bool AskNumber(QWidget* owner, const QString& title, int32_t minimum, int32_t maximum,
                           int32_t& value) = 0;
};

} // namespace orvia::views
