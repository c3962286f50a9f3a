#pragma once

// CClipDeviceSet: the program's clip devices from start-up to shutdown: the
// registry of devices by name, the devices this subsystem owns and the
// service clips drive them through. Start-up installs the service and
// starts the devices that are not running (the board clip player, the Zarn
// boards when they are closed); shutdown stops them in turn (board clip
// player, renderer decks, audio, the HD board's embedded audio). The
// renderer boards' global GPIs start once their inputs and the host that
// reads their messages are given, and stop (their assignments stored while
// the boards are open) before the devices.

#include "devices/audio/AudioHWThread.h"
#include "devices/zarn/GlobalGpiControl.h"
#include "mainframe/ports/AudioHardware.h"
#include "mainframe/ports/RendererConfiguration.h"

#include <cstdint>
#include <memory>

namespace orvia::clipserver {
class CClipServerStillOpener;
}

namespace orvia::devices {

class CAudioHardware;
class CAudioHardwareSolvaneHD;
class CBoardPlayerHardware;
class CClipDevicePlays;
class CClipServerDdrHardware;
class CDeviceRegistry;
class CZarnHardware;
class IClipFileChooser;

class CClipDeviceSet final : public IAudioHardware, public IRendererConfiguration
{
public:
    // The board clip player and the renderer decks get this long to stop.
    static constexpr int32_t kShutdownTimeLimitMs = 10000;

    // `makeSink` gives the audio device its sound output.
    explicit CClipDeviceSet(CAudioHWThread::SinkMaker makeSink);
    ~CClipDeviceSet() override;
    CClipDeviceSet(const CClipDeviceSet&) = delete;
    CClipDeviceSet& operator=(const CClipDeviceSet&) = delete;

    CDeviceRegistry& Registry() { return *m_registry; }
    CClipDevicePlays& Service() { return *m_service; }

    CAudioHardware& Audio() { return *m_audio; }
    // The HD output board's embedded audio.
    CAudioHardwareSolvaneHD& EmbeddedAudio() { return *m_embeddedAudio; }
    // The Zarn boards' decks, GPIs and time code.
    CZarnHardware& Zarn() { return *m_zarn; }

    // Makes the global GPIs over `inputs`, reads their settings and starts
    // the worker when they are on; the ones made.
    // The Zarn boards' GPI inputs as the global GPIs wait on them.
    GlobalGpiInputs ZarnGpiInputs();
    CGlobalGpiControl& StartGlobalGpis(events::IGpiManagerHost* host, GlobalGpiInputs inputs);
    // The clip server's DDR ("Quelta DDR").
    CClipServerDdrHardware& ClipServerDdr() { return *m_clipServerDdr; }
    // The clip server's stills as the 2D images open them.
    clipserver::CClipServerStillOpener& StillOpener() { return *m_stillOpener; }
    // Keeps the clip file dialog the devices use for as long as they live; answers it.
    IClipFileChooser* KeepFileChooser(std::unique_ptr<IClipFileChooser> chooser);

    // Stops the sound the audio device plays (port 0).
    void Stop() override;

    // The Zarn boards' configuration, as a user profile stores and loads it.
    void StoreConfiguration() override;
    void ReloadConfiguration() override;

    // Starts the devices that are not running; the number started.
    int32_t Initialize();
    // The audio device's answer; true without one. Runs once.
    bool Shutdown();

private:
    std::unique_ptr<CDeviceRegistry> m_registry;
    std::unique_ptr<CClipDevicePlays> m_service;
    std::unique_ptr<CAudioHardware> m_audio;
    std::unique_ptr<CAudioHardwareSolvaneHD> m_embeddedAudio;
    std::unique_ptr<CZarnHardware> m_zarn;
    // After the Zarn device: its worker waits on the device's events, so
    // it goes first.
    std::unique_ptr<CGlobalGpiControl> m_globalGpis;
    std::unique_ptr<CClipServerDdrHardware> m_clipServerDdr;
    std::unique_ptr<clipserver::CClipServerStillOpener> m_stillOpener;
    std::unique_ptr<CBoardPlayerHardware> m_boardPlayer;
    std::unique_ptr<IClipFileChooser> m_fileChooser;
    bool m_shutDown = false;
    bool m_shutdownAnswer = true;
};

} // namespace orvia::devices
