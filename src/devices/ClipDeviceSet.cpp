#include "devices/ClipDeviceSet.h"

#include "devices/AllHardware.h"
#include "devices/ClipDevicePlays.h"
#include "devices/DeviceRegistry.h"
#include "devices/audio/AudioHardwareSolvaneHD.h"
#include "devices/audio/AudioPlaybackDevice.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <utility>
#include "devices/zarn/ZarnHardware.h"
#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/clipserver/ClipServerStillOpener.h"
#include "devices/ports/ClipFileChooser.h"

namespace orvia::devices {

namespace {

constexpr int32_t kNoTimeLimit = -1;

} // namespace

CClipDeviceSet::CClipDeviceSet(CAudioHWThread::SinkMaker makeSink)
    : m_registry(std::make_unique<CDeviceRegistry>()),
      m_service(std::make_unique<CClipDevicePlays>(*m_registry)),
      m_audio(std::make_unique<CAudioHardware>(makeSink)),
      m_embeddedAudio(std::make_unique<CAudioHardwareSolvaneHD>(std::move(makeSink),
                                                                &CAudioHardwareSolvaneHD::FindCanvasHdBoard)),
      m_zarn(std::make_unique<CZarnHardware>()),
      m_clipServerDdr(std::make_unique<CClipServerDdrHardware>()),
      m_stillOpener(std::make_unique<clipserver::CClipServerStillOpener>()),
      m_boardPlayer(std::make_unique<CBoardPlayerHardware>())
{
    m_registry->SetDevice(DeviceKind::Audio, m_audio.get());
    m_registry->SetDevice(DeviceKind::Zarn, m_zarn.get());
    m_registry->SetDevice(DeviceKind::ClipServer, m_clipServerDdr.get());
    m_registry->SetDevice(DeviceKind::BoardPlayer, m_boardPlayer.get());
    m_registry->SetDevice(DeviceKind::EmbeddedAudio, m_embeddedAudio.get());
}

CClipDeviceSet::~CClipDeviceSet() = default;

IClipFileChooser* CClipDeviceSet::KeepFileChooser(std::unique_ptr<IClipFileChooser> chooser)
{
    m_fileChooser = std::move(chooser);
    return m_fileChooser.get();
}

void CClipDeviceSet::Stop()
{
    m_audio->Stop(0);
}

void CClipDeviceSet::StoreConfiguration()
{
    if (!m_shutDown)
        m_zarn->LoadSettings(false);
}

void CClipDeviceSet::ReloadConfiguration()
{
    if (m_shutDown)
        return;
    const bool open = m_zarn->ReloadSettings();
    CLogger::Instance().Log(1, "Main", "Renderer board configuration reloaded%s", open ? "" : " (no board open)");
}

int32_t CClipDeviceSet::Initialize()
{
    int32_t started = 0;
    if (CAllHardware* player = m_registry->GetDevice(DeviceKind::BoardPlayer); player && !player->Connected(0)) {
        player->Initialize(kNoTimeLimit);
        ++started;
    }
    if (m_zarn->IsClosed()) {
        m_zarn->Restart(false);
        ++started;
    }
    return started;
}

GlobalGpiInputs CClipDeviceSet::ZarnGpiInputs()
{
    CZarnHardware& zarn = *m_zarn;
    GlobalGpiInputs inputs;
    inputs.isOpen = [&zarn] { return !zarn.IsClosed(); };
    inputs.isConnectedInput = [&zarn](int32_t gpi) {
        return zarn.IsGPIConfigured(gpi) && zarn.GetGPIDirection(gpi) == CZarnHardware::kGpiInput;
    };
    inputs.listText = [&zarn](int32_t gpi) { return zarn.GpiListText(gpi); };
    // The device owns its events for its whole life: the worker's hold on
    // one frees nothing.
    inputs.waitForInput = [&zarn](int32_t board, int32_t index) -> std::shared_ptr<ThreadEvent> {
        ThreadEvent* event = zarn.WaitForGPIInput(board, index);
        return event ? std::shared_ptr<ThreadEvent>(event, [](ThreadEvent*) {}) : nullptr;
    };
    return inputs;
}

CGlobalGpiControl& CClipDeviceSet::StartGlobalGpis(events::IGpiManagerHost* host, GlobalGpiInputs inputs)
{
    if (m_globalGpis)
        m_globalGpis->Shutdown();
    m_zarn->SetGlobalGpis(nullptr);
    m_globalGpis = std::make_unique<CGlobalGpiControl>(host);
    m_globalGpis->SetInputs(std::move(inputs));
    m_zarn->SetGlobalGpis(m_globalGpis.get());
    m_globalGpis->LoadGlobalGPIs(orvia::ServiceOrDefault<CRegistryStore>(), CGlobalGpiControl::kConfigKey, true);
    return *m_globalGpis;
}

bool CClipDeviceSet::Shutdown()
{
    if (m_shutDown)
        return m_shutdownAnswer;
    m_shutDown = true;
    if (m_globalGpis) {
        m_globalGpis->LoadGlobalGPIs(orvia::ServiceOrDefault<CRegistryStore>(), CGlobalGpiControl::kConfigKey, false);
        m_globalGpis->Shutdown();
    }
    for (DeviceKind kind : {DeviceKind::BoardPlayer, DeviceKind::Zarn}) {
        if (CAllHardware* device = m_registry->GetDevice(kind))
            device->Shutdown(kShutdownTimeLimitMs);
    }
    if (CAllHardware* audio = m_registry->GetDevice(DeviceKind::Audio))
        m_shutdownAnswer = audio->Shutdown(kShutdownTimeLimitMs);
    // Last, the HD board's embedded audio (its cue to the start has a worker of its own).
    if (CAllHardware* embedded = m_registry->GetDevice(DeviceKind::EmbeddedAudio))
        embedded->Shutdown(kShutdownTimeLimitMs);
    return m_shutdownAnswer;
}

} // namespace orvia::devices
