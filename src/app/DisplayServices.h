#pragma once

// CDisplayServices: the machine's display outputs for the program's life.
// Start (early, before the frame buffers) fills the display collection from
// the X server's RandR outputs, or from simulated displays when the program
// runs headless, has no X server, or "Simulated Displays" asks for some; it
// reads "GPU Output Screens" and installs the collection as a service. Stop
// (the first step of shutdown) withdraws and empties it.

#include <memory>

namespace orvia {

namespace Output {
class DisplayCollection;
}

class CDisplayServices
{
public:
    CDisplayServices();
    ~CDisplayServices();
    CDisplayServices(const CDisplayServices&) = delete;
    CDisplayServices& operator=(const CDisplayServices&) = delete;

    void Start(bool headless);
    void Stop();

private:
    std::unique_ptr<Output::DisplayCollection> m_displays;
};

} // namespace orvia
