#pragma once

// The template tool windows' placement: a tool window of the main window
// moves, keeping its size and horizontal position, so that its bottom edge
// lies on the top of the main window's status bar. Nothing when the window's
// parent is no main window or its status bar is hidden.

class QWidget;

namespace orvia::ui {

void DockAboveStatusBar(QWidget& window);

} // namespace orvia::ui
