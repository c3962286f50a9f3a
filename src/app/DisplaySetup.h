#pragma once

// CDisplaySetup: the machine's display outputs for the program's life.
// Start (early, before the frame buffers) fills the display collection from
// the X server's RandR outputs, or from simulated displays when the program
// runs headless, has no X server, or "Simulated Displays" asks for some; it
// reads "GPU Output Screens" and installs the collection as a service. Stop
// (the first step of shutdown) withdraws and empties it. Beside it: the GPU
// outputs' full-screen windows (with a screen only) and their display modes
// dialog.

#include <memory>

class CDisplayModesDlgService;

namespace orvia {

class QtFullScreenSurfaces;

namespace Output {
class DisplayCollection;
}

class CDisplaySetup
{
public:
    CDisplaySetup();
    ~CDisplaySetup();
    CDisplaySetup(const CDisplaySetup&) = delete;
    CDisplaySetup& operator=(const CDisplaySetup&) = delete;

    void Start(bool headless);
    void Stop();

private:
    std::unique_ptr<Output::DisplayCollection> m_displays;
    std::unique_ptr<QtFullScreenSurfaces> m_surfaces;
    std::unique_ptr<CDisplayModesDlgService> m_modesDialog;
};

} // namespace orvia
