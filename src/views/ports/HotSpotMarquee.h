#pragma once

// IHotSpotMarquee: the hot-spot dialog's part in the canvas view's marquee.
// While the dialog is open and the document edits hot spots, a press on the
// canvas starts a marquee whatever lies under it, and its release hands the
// dialog the marquee's two corners (canvas pixels, y from the top) and the
// size of the viewport they were drawn in, to make the hot spot's rectangle
// of them; nothing is selected.
//
// A service; without it (no dialog) the marquee selects as it always does.
//
// Implemented by: the touch subsystem's hot-spot dialog (touch/dialogs/HotSpotDialogs.h)

#include <QPoint>

#include <cstdint>

namespace orvia::views {

class IHotSpotMarquee
{
public:
    virtual ~IHotSpotMarquee() = default;
    // The dialog is open and the document is in hot-spot editing.
    virtual bool IsEditingHotSpots() const = 0;
    virtual void DefineHotSpot(const QPoint& start, const QPoint& end, int32_t viewportWidth,
                               int32_t viewportHeight) = 0;
};

} // namespace orvia::views
