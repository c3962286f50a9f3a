#pragma once

// IItvEventWindows: the interactive-TV event document's views, whose frames
// the main window stores under the one name "ITV Event" (the last view
// wins) and places by that record, by default at the right of the
// child-window area.
//
// A service of the interactive-TV subsystem; without it (not built yet)
// there are no event views: nothing is stored or placed.
//
// Implemented by: the interactive-TV subsystem, not built yet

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
