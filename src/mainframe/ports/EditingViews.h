#pragma once

// IEditingViews: the editing views of the application (the timeline and
// scene-graph views the operator keeps switched on) as a read into a named
// frame buffer uses them: when the read starts no automatic play they are
// opened for the read (the child window active before stays active), and
// after the read each goes back to what it was before, so a read never
// closes a view the operator has open. The application implements it and
// installs it as a service; without one there are no editing views.
//
// Implemented by: the application (app/EditingWindows)

namespace orvia {

class IEditingViews
{
public:
    virtual ~IEditingViews() = default;
    // True: opens the views switched on; false: puts them back as they were
    // before the matching true (nothing without one).
    virtual void ShowEditingViews(bool show) = 0;
};

} // namespace orvia
