#pragma once

// IEditingViews: the editing views of the application (the timeline and
// scene-graph views configured to be open) as a read into a named frame
// buffer uses them: when the read starts no automatic play they are opened
// again (and the child window active before is made active again) for the
// read, and after the read they are closed. The application implements it
// and installs it as a service; without one there are no editing views.
//
// Implemented by: the application's editing views, not built yet

namespace orvia {

class IEditingViews
{
public:
    virtual ~IEditingViews() = default;
    // True: re-opens the views configured to be open; false: closes them.
    virtual void ShowEditingViews(bool show) = 0;
};

} // namespace orvia
