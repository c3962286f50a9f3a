#pragma once

// CGlobalGpiControl: the renderer boards' global GPIs as the boards' device
// keeps them: the assignment map (GlobalGpiMap.h), the switch, and the
// worker (GlobalGpiThread.h) that waits on the enabled inputs and, when one
// fires, reads its message: a file that is all decimal digits reads that
// message number, anything else reads the file by its text. The read is
// posted to the main frame through the GPI manager's host
// (events/ports/GpiManagerHost.h), never sent, so that a worker never waits
// for a user-interface thread that may be waiting for it.
//
// What the boards give is reached through GlobalGpiInputs, set by whoever
// owns the boards: whether they are open, which GPIs are connected inputs,
// each GPI's list text, and the arming of one input (board, index) as an
// event the board signals when it fires. With none set, the boards are
// closed, no GPI is an input and nothing is armed.
//
// Switching on starts a worker, or resets the one that runs; a worker that
// ended (a GPI apply asked it to stop) is replaced by a new one. Switching
// off stops and forgets it.

#include "devices/zarn/GlobalGpiMap.h"
#include "platform/threads/Guarded.h"
#include "platform/threads/ThreadEvent.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CRegistryStore;

namespace orvia::events {
class IGpiManagerHost;
}

namespace orvia::devices {

class CGlobalGPIThread;

struct GlobalGpiInputs
{
    std::function<bool()> isOpen;
    std::function<bool(int32_t gpi)> isConnectedInput;
    // "%c GPI %2d : %s (%s)": marker, number, direction, description.
    std::function<QString(int32_t gpi)> listText;
    // The armed input's event, or null when it cannot be armed.
    std::function<std::shared_ptr<ThreadEvent>(int32_t board, int32_t index)> waitForInput;
};

class CGlobalGpiControl
{
public:
    static constexpr int32_t kGpisPerBoard = 8;
    // The boards' configuration key under the product key.
    static const QString kConfigKey;

    // `host` takes the reads (may be null: nothing is read).
    explicit CGlobalGpiControl(events::IGpiManagerHost* host);
    ~CGlobalGpiControl();
    CGlobalGpiControl(const CGlobalGpiControl&) = delete;
    CGlobalGpiControl& operator=(const CGlobalGpiControl&) = delete;

    void SetInputs(GlobalGpiInputs inputs);
    bool AreBoardsOpen() const;
    // The list text of a connected input; empty for any other GPI.
    QString ListText(int32_t gpi) const;

    CGlobalGpiMap& Map() { return m_map; }
    const CGlobalGpiMap& Map() const { return m_map; }

    void EnableGlobalGPIs(bool on);
    bool AreOn() const { return m_map.AreOn(); }
    bool HasRunningWorker() const;
    // Arms the GPI's input when global GPIs are on and its assignment is
    // enabled; its event, else null.
    std::shared_ptr<ThreadEvent> GetGlobalGPIEvent(int32_t gpi);
    // The GPI fired: reads its assignment's message when it is enabled and
    // has a file.
    void TriggerGlobalGPI(int32_t gpi);

    // Load (true) or save (false) "GlobalGPIs" under `configKey`; a load
    // that turns global GPIs on starts the worker; a save while the boards
    // are closed writes nothing and answers false.
    bool LoadGlobalGPIs(CRegistryStore& store, const QString& configKey, bool load);

    // Around a reconfiguration of the boards' GPIs: the worker takes no
    // input meanwhile; afterwards it re-arms (or a new one starts) when
    // global GPIs are on and the apply succeeded, else it is asked to stop.
    void BeginGpiApply();
    void EndGpiApply(bool succeeded);

    // Stops the worker, switches off and empties the map.
    void Shutdown();

    // The message number a file names: all decimal digits, in range.
    static std::optional<int32_t> MessageNumberOf(const QString& file);

private:
    GlobalGpiInputs Inputs() const;
    void StartOrResetWorker();

    events::IGpiManagerHost* m_host = nullptr;
    Guarded<GlobalGpiInputs> m_inputs; // set on the user-interface thread, read by the worker
    CGlobalGpiMap m_map;
    mutable std::mutex m_workerLock; // guards m_worker's start, replacement and end
    std::unique_ptr<CGlobalGPIThread> m_worker;
};

} // namespace orvia::devices
