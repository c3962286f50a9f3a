#pragma once

// IFrameColourPicker: the main frame's colour picker as the main frame's
// messages reach it: UWM_COLOR_PICKER_DONE (the picker is done: its
// selection, attribute, effect and checker modes are cleared and it is
// hidden) and UWM_CANVAS_BACKGROUND_COLOUR (checker mode chose a canvas
// background colour: the active canvas view takes it, repaints, and
// "BGCOLOR_COLOR" and "BGCOLOR_CHECKER" go to the profile section
// "Preference").
//
// A service of the colour picker; without it both messages do nothing.
//
// Implemented by: the colour picker (ui/colour/ColorPickerDialogs)

#include <cstdint>

namespace orvia {

class IFrameColourPicker
{
public:
    virtual ~IFrameColourPicker() = default;
    virtual void OnColourPickerDone() = 0;
    virtual void TakeCanvasBackground(uint32_t bgr) = 0;
};

} // namespace orvia
