#pragma once

// IFrameDialogs: the modeless dialogs the main frame owns from its creation
// on, each made by its own subsystem with the main window as owner: the
// colour picker (made with the grey 125, 125, 125 and alpha 255) and the
// hot-spot dialog. The main window's creation fails when one of them cannot
// be made.
//
// A service of the subsystems of those dialogs; without it (not built yet)
// the main frame has neither dialog and its creation goes on without them.
//
// Implemented by: the colour picker and the other frame dialogs, not built yet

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
    // The hot-spot dialog; false when it cannot be made.
    virtual bool CreateHotSpotDialog(QWidget* owner) = 0;
};

} // namespace orvia::ui
