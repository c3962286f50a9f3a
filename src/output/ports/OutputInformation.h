#pragma once

// IOutputInformation: the role of an output that has an information box of
// its own (the device library behind a device-library output: its file,
// description, version and copyright), as the About box's frame-buffer list
// opens it from a row's "..." button. Outputs without one do not take the
// role; the list then shows the output's name and board.
//
// Implemented by: CFrameBufferExternal (src/output/external/framebuffer/).
// Called on the user-interface thread.

#include <QString>

namespace orvia {

class IOutputInformation
{
public:
    virtual ~IOutputInformation() = default;
    // The box's title and text; false when the output has nothing to show
    // (no device open).
    virtual bool GetInformation(QString* title, QString* text) const = 0;
    // Shows the box (modal, information icon, no owner); false when there
    // was nothing to show.
    virtual bool ShowInformation() = 0;
};

} // namespace orvia
