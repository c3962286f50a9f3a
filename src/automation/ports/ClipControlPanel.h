#pragma once

// IClipControlPanel: the clip control panel (the window of a clip control
// document) as the scene proxy's AddClip drives it, the way an operator
// does: open the panel when it is not open, pick a clip device by its
// listed name, load a clip file and add it to the canvas's timeline, and
// close the panel again when this call opened it.
//
// Every call comes on the user-interface thread. Without an installed
// panel AddClip answers FALSE.
//
// Implemented by: the clip control panel's services (src/app/ClipPanelAdapter.h)

#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia::automation {

class IClipControlPanel
{
public:
    virtual ~IClipControlPanel() = default;
    // Opens the panel when needed; false when it cannot be opened. With a
    // device name: selects the device of exactly that name; a name the
    // panel does not list loads nothing. Then, with a clip file: loads it
    // ("Loa&d") and adds it to the timeline ("TLine &Add"). True when the
    // panel was reached (whatever it added).
    virtual bool LoadAndAddClip(const QString& clipFile, const QString& deviceName) = 0;
};

inline IClipControlPanel* ClipControlPanel()
{
    return Service<IClipControlPanel>();
}

} // namespace orvia::automation
