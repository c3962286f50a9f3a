#pragma once

// The keys the scene windows share: Ctrl+F6 and Ctrl+Shift+F6 step to the
// next and the previous child window of the main window.

class QKeyEvent;
class QWidget;

namespace orvia::scenes {

// True when the key was one of them (taken, whether or not a window area
// holds the widget).
bool StepChildWindowByKey(QWidget& from, const QKeyEvent& event);

} // namespace orvia::scenes
