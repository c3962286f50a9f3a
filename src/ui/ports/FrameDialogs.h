#pragma once

// IFrameDialogs: the colour picker, a modeless dialog the main frame owns
// from its creation on, made with the main window as owner (with the grey
// 125, 125, 125 and alpha 255). The main window's creation fails when it
// cannot be made. The hot-spot dialog is the other half
// (ui/ports/FrameHotSpotDialog.h).
//
// A service; without it the main frame has no colour picker and its
// creation goes on without it.
//
// Implemented by: the colour picker (ui/colour/ColorPickerDialogs.h)

#include <cstdint>

class QWidget;

namespace orvia::ui {

class IFrameDialogs
{
public:
    virtual ~IFrameDialogs() = default;
    // The colour picker, starting at `rgb` (0x00RRGGBB) with `alpha`;
    // false when it cannot be made.
    virtual bool CreateColorPicker(QWidget* owner, uint32_t rgb, int32_t alpha) = 0;
};

} // namespace orvia::ui
