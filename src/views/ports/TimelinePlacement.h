#pragma once

// ITimelinePlacement: the main window's part in the timeline window's place:
// it puts a new timeline frame where the window layout "Time Line" keeps it,
// and says whether the scene tree is to stay beside the timeline while the
// operator moves it. A service; without one (no main window) the timeline
// frame sits at the bottom left of the work area and the scene tree is kept
// beside it.
//
// Implemented by: the main window (CMainFrameWnd)

class QWidget;

namespace orvia::views {

class ITimelinePlacement
{
public:
    virtual ~ITimelinePlacement() = default;
    // Places the frame that shows `content` (the timeline frame); false
    // when the main window holds no such frame.
    virtual bool PlaceTimelineFrame(QWidget& content) = 0;
    virtual bool IsSceneTreeBesideTimeline() const = 0;
    // Moves the scene tree's frame directly left of the timeline frame
    // that shows `content` (its top and height, its own width kept).
    virtual void KeepSceneTreeBeside(QWidget& content) = 0;
};

} // namespace orvia::views
