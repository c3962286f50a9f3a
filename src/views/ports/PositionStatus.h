#pragma once

// IPositionStatus: the main frame's status-bar pane of the canvas view's
// position text: the 3D cursor's scene x and y with the selected object's
// name, or the canvas pixel under the mouse while a text window is edited.
//
// A service; without it (a program without its main window) the text is
// kept by the view only.
//
// Implemented by: CMainFrameWnd (its position pane, ID_INDICATOR_POSITION)

#include <QString>

namespace orvia::views {

class IPositionStatus
{
public:
    virtual ~IPositionStatus() = default;
    virtual void ShowPositionText(const QString& text) = 0;
};

} // namespace orvia::views
