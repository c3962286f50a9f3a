#pragma once

// CPlaybackEventServices: where playback events and GPI assignments lead in
// the program (orvia::IPlaybackEventHost, orvia::events::IGpiManagerHost):
// macro texts and global GPIs' reads go to the main frame as
// UWM_RUN_MACRO and UWM_READ_MESSAGE; timer events run the clocks and
// timers of the scene's active transform. A macro sent during an export
// waits at most kMacroWaitMs and logs when that runs out.
//
// A database-link refresh runs the main frame's data-link update of the
// event's scene.
//
// An external activation reaches the output scene manager of the event's
// buffer, or with all outputs that of every buffer from FB1 up that plays
// (CSceneManager::GlobalActivation, queued to a running play). A frame
// notification goes out on the remote-control port
// (CVLPortManager::SendUpdateEvent, ANSI text).
//
// Not reached yet (their subsystems are not built): network transitions,
// playlists, the squeezeback tool. A wait for one GPI input runs the
// modal wait dialog (CDialogWaitForLEGpio), which takes every input first
// while it is open. A GPI's clock/timer action runs on the
// clock/timer control (orvia::IClockTimerDialog). Transitions bound
// to GPIs are started through their binding (CTransitionGpiBinding).

#include "events/ports/GpiManagerHost.h"
#include "events/ports/PlaybackEventHost.h"

#include <cstdint>

class CDialogWaitForLEGpio;

namespace orvia {

class CMainFrame;

class CPlaybackEventServices final : public IPlaybackEventHost, public events::IGpiManagerHost
{
public:
    static constexpr uint32_t kMacroWaitMs = 30000;

    // The main frame is asked for at each call (it comes and goes).
    using MainFrameSource = CMainFrame* (*)(void* context);
    CPlaybackEventServices(MainFrameSource source, void* context);

    // ---- IPlaybackEventHost ----
    bool RunMacro(const QString& text, bool wait) override;
    void RefreshDatabaseLinks(CSceneGraph& scene) override;
    bool ActivateGlobalTransition(ISceneOutput& output, bool allOutputs, const QString& description,
                                  const QString& transition, int32_t descriptionMatch,
                                  int32_t transitionMatch) override;
    bool QueueNetworkTransition(const QString& address) override;
    void ReportFrameNotify(const QString& sceneFile, const QString& nodeName, uint16_t id) override;
    void RunClockTimerActions(CSceneGraph& scene, int32_t action) override;
    int32_t ExecuteDataCommand(CNode& node, uint32_t commands, int32_t repeatFrames) override;

    // ---- events::IGpiManagerHost ----
    void ReadGlobalMessage(int32_t number, const QString& text) override;
    void PlaylistTake() override;
    void PlaylistLine(int32_t direction) override;
    void Squeezeback(int32_t number, uintptr_t wParam, intptr_t lParam) override;
    void RunClockTimerAction(int32_t action, void* node, bool allClocks) override;
    bool ActivateTransition(int32_t frameBuffer, int32_t sceneId, const QString& name) override;
    bool OfferToWaitDialog(int32_t number) override;
    int32_t WaitForGpi(const CGPIPin& pin) override;

private:
    MainFrameSource m_source;
    void* m_context;
    CDialogWaitForLEGpio* m_waitDialog = nullptr; // the open wait dialog, or null
};

} // namespace orvia
