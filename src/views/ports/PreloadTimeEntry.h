#pragma once

// IPreloadTimeDialog: the "Message Preload Time" dialog the canvas view's
// command "Set the Preload frame for Streaming Animation on the KOR" opens:
// how many frames of the message are rendered ahead before its play starts,
// shown as a time code at the output's frame rate beside the least preload
// the output needs (only shown, never enforced).
//
// A service of the user-interface subsystem; without it the command opens
// nothing and the message keeps its preload.
//
// Implemented by: orvia::CPreloadTimeDialog (ui/PreloadTimeDialog.h)

#include <cstdint>

namespace orvia::views {

class IPreloadTimeDialog
{
public:
    virtual ~IPreloadTimeDialog() = default;
    // Shows `*preload` frames at `frameRate` (0: the time-code control's own
    // rate) beside `minimum`; true, with the edited value in `*preload`, when
    // the operator confirmed; false leaves `*preload` as it was.
    virtual bool EditPreload(float frameRate, int32_t minimum, int32_t* preload) = 0;
};

} // namespace orvia::views
