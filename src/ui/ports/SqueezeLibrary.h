#pragma once

// ISqueezeLibrary: the loader of the squeeze library of the SD board family,
// which the main window's creation loads: when the library's entry points
// are found it stays loaded for the life of the window, otherwise it is
// unloaded again at once (silently).
//
// A service of the SD board family's subsystem (src/app/SqueezeLibraryLoader.h); without it
// the window has no squeeze library.
//
// Implemented by: src/app/SqueezeLibraryLoader.h over src/output/sdboard/SqueezerLibrary.h

namespace orvia::ui {

class ISqueezeLibrary
{
public:
    virtual ~ISqueezeLibrary() = default;
    // Loads the library; true when its entry points were found.
    virtual bool Load() = 0;
    virtual void Unload() = 0;
};

} // namespace orvia::ui
