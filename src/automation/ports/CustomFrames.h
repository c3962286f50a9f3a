#pragma once

// ICustomFrames: the plug-ins' own windows (frames in the main window's
// window area hosting a plug-in's control) as the root object's MDIFrame
// opens and finds them and its MDIFrameControl reaches their controls. Frames are named by a window number, which
// MDIFrame hands the client. The plug-in host implements it and installs
// it as a service; without one no frame opens.
//
// Implemented by: the plug-ins' window template (src/plugins/customviews/CustomDocTemplate.h)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

struct CustomFrameRequest
{
    QString caption;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    // The control to host, and the context text of the root object that
    // asked (the control belongs to it).
    QString progId;
    QString context;
};

class ICustomFrames
{
public:
    virtual ~ICustomFrames() = default;
    // The first open frame titled exactly `caption`, restored when it was
    // minimised and brought to the top: its window number, 0 when none.
    virtual int32_t ActivateFrame(const QString& caption) = 0;
    // A new frame: its size kept within the limits, placed at x, y. Its
    // window number; 0 when it could not be opened.
    virtual int32_t OpenFrame(const CustomFrameRequest& request) = 0;
    // The control hosted in the open frame of window number `window`, as an
    // automation object with a new reference, when it belongs to `context`
    // (the context the frame was opened for, compared without regard to
    // case); null for any other caller, an unknown window or a frame
    // without a control.
    virtual CDispatchObject* FrameControl(int32_t window, const QString& context) = 0;
};

inline ICustomFrames* CustomFrames()
{
    return Service<ICustomFrames>();
}

} // namespace orvia::automation
