#pragma once

// The main frame's tool-bar buttons that show a switch of the canvas view:
// "Canvas Color" is pressed while the view's own background shows, and the
// text-window frames button shows image 15 while the frames show and
// image 17 while they are hidden (its "imageIndex" property; the second
// picture is the tile with its colours turned round).

#include <cstdint>

class CMfcglView;
class QAction;
class QSize;

namespace orvia::ui {

bool IsCanvasToggleButton(uint32_t command);
// Brings the button in line with the view (null: released, first image).
void UpdateCanvasToggleButton(QAction& button, CMfcglView* view, const QSize& imageSize);

} // namespace orvia::ui
