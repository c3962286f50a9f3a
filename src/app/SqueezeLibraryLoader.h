#pragma once

// CSqueezeLibraryLoader: the main window's squeeze library
// (orvia::ui::ISqueezeLibrary) over the SD board family's squeezer binding
// (output/sdboard/SqueezerLibrary.h): made and loaded when the window is
// created, let go when the load fails or the window goes.

#include "ui/ports/SqueezeLibrary.h"

#include <memory>

namespace orvia {

class SqueezerLibrary;

class CSqueezeLibraryLoader : public ui::ISqueezeLibrary
{
public:
    CSqueezeLibraryLoader();
    ~CSqueezeLibraryLoader() override;

    bool Load() override;
    void Unload() override;
    bool IsBound() const { return m_library != nullptr; }

private:
    std::unique_ptr<SqueezerLibrary> m_library;
};

} // namespace orvia
