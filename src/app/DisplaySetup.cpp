#include "app/DisplaySetup.h"

#include "app/QtFullScreenSurfaces.h"
#include "app/XRandRDisplayBackend.h"
#include "output/displays/DisplayCollection.h"
#include "output/displays/SimulatedDisplayBackend.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "ui/DisplayModesDlgService.h"

namespace orvia {

namespace {

std::unique_ptr<Output::IDisplayBackend> ChooseDisplayBackend(bool headless)
{
    const int32_t simulated = Output::SimulatedDisplayBackend::ReadSimulatedDisplayCount();
    if (!headless && simulated == 0) {
        if (std::unique_ptr<XRandRDisplayBackend> xrandr = XRandRDisplayBackend::Open()) {
            CLogger::Instance().Log(1, "Main", "Display outputs from the X server (RandR)");
            return xrandr;
        }
    }
    CLogger::Instance().Log(1, "Main", "Simulated displays: a primary one and %d more", simulated);
    return Output::SimulatedDisplayBackend::MakeStandard(simulated);
}

} // namespace

CDisplaySetup::CDisplaySetup() = default;

CDisplaySetup::~CDisplaySetup()
{
    Stop();
}

void CDisplaySetup::Start(bool headless)
{
    if (m_displays)
        return;
    m_displays = std::make_unique<Output::DisplayCollection>(ChooseDisplayBackend(headless));
    m_displays->SetOutputScreens(Output::DisplayCollection::ReadOutputScreens());
    m_displays->Refresh();
    CLogger::Instance().Log(1, "Main", "Display collection: %d displays (%d secondary), %d GPU output screens",
                            m_displays->GetCount(), m_displays->GetSecondaryCount(), m_displays->GetOutputCount());
    InstallService<Output::DisplayCollection>(m_displays.get());
    if (!headless) {
        m_surfaces = std::make_unique<QtFullScreenSurfaces>();
        InstallService<IFullScreenSurfaces>(m_surfaces.get());
    }
    m_modesDialog = std::make_unique<CDisplayModesDlgService>();
    InstallService<IDisplayModesDialog>(m_modesDialog.get());
}

void CDisplaySetup::Stop()
{
    if (!m_displays)
        return;
    InstallService<IDisplayModesDialog>(nullptr);
    InstallService<IFullScreenSurfaces>(nullptr);
    InstallService<Output::DisplayCollection>(nullptr);
    m_displays->Clear();
    m_displays.reset();
    m_modesDialog.reset();
    m_surfaces.reset();
}

} // namespace orvia
