#pragma once

// IItvEventWindows: the interactive-TV event document's views, whose frames
// the main window stores under the one name "ITV Event" (the last view
// wins) and places by that record, by default at the right of the
// child-window area.
//
// A service of the interactive-TV subsystem, installed by the application
// while the main window lives (tests may run without it: then there are no
// event views, nothing is stored).
//
// Implemented by: the ITV event control's template
// (src/plugins/itv/ITVEventDocTemplate.h)

#include <vector>

class QMdiSubWindow;

namespace orvia::ui {

class IItvEventWindows
{
public:
    virtual ~IItvEventWindows() = default;
    // The frames of the event document's event views, in order.
    virtual std::vector<QMdiSubWindow*> EventFrames() = 0;
};

} // namespace orvia::ui
