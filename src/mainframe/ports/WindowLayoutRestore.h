#pragma once

// IWindowLayoutRestore: brings the program's windows into the layout the
// settings keep, after a user profile was loaded: the windows of the
// window table shown or hidden as saved and told to take their saved
// places, the saved browser windows reopened. A service; without one (no
// main window) a profile load changes no window.
//
// Implemented by: the application (app/ProfileLayoutRestorer)

namespace orvia {

class IWindowLayoutRestore
{
public:
    virtual ~IWindowLayoutRestore() = default;
    virtual void RestoreWindowLayout() = 0;
};

} // namespace orvia
