#pragma once

// CGPIPin: one GPI contact of a device, with its 1-based GPI number over
// all devices (0xFFFF until numbered), its 0-based index in its device, and
// its one assignment (an eGPIOperationType), carried out when its input
// fires. An output pin (direction 1 or 2) can be driven (CGPIPin::Drive).
//
// A pin record is a value: devices keep theirs, callers, the set-up page
// and output threads get copies. The pause event is shared by the copies
// (one per pin, made on first use); the clock/timer action record is the
// device pin's own.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CGPI;
class CNode;

namespace orvia {
class LivenessToken;
}

// The operation of a pin.
enum eGPIOperationType : int32_t {
    kGpiNoOperation = -1, // an empty queue
    kGpiSqueezeback = 1,
    kGpiClockTimerAction = 2,
    kGpiPlaylistTake = 3,
    kGpiGlobal = 4,
    kGpiPlaylistLineUp = 5,
    kGpiPlaylistLineDown = 6,
    kGpiUnassigned = 7, // or armed by a pause
    kGpiOutput = 8,
    kGpiTransition = 9,
};

// A pin's named pause event "GPI %d Pause Event": manual reset, made not
// signalled; pause objects wait on it.
class GpiPauseEvent
{
public:
    explicit GpiPauseEvent(QString name) : m_name(std::move(name)) {}
    const QString& GetName() const { return m_name; }
    void Set();
    void Reset();
    bool IsSet() const;
    // Waits at most `milliseconds`; whether it was signalled.
    bool Wait(uint32_t milliseconds) const;

private:
    QString m_name;
    mutable std::mutex m_lock; // guards m_set
    mutable std::condition_variable m_changed;
    bool m_set = false;
};

// The clock/timer action a pin runs: the action number and its target
// clock/timer node, or every clock/timer of the dialog (kAllClocks). The
// node is reached only while its liveness token says it lives.
struct GpiClockAction
{
    static constexpr uintptr_t kAllClocks = ~uintptr_t{0};
    int32_t action = 0;
    CNode* node = nullptr; // not owned; null with kAllClocks
    std::weak_ptr<orvia::LivenessToken> nodeAlive;
    bool allClocks = false;
};

// A transition a pin activates.
struct CTransitionInfo
{
    int32_t sceneId = 0;
    int32_t frameBuffer = 0;
    QString name;
    bool operator==(const CTransitionInfo&) const = default;
};

class CGPIPin
{
public:
    static constexpr uint16_t kUnnumbered = 0xFFFF;
    enum Direction : int32_t { kInput = 0, kOutput = 1, kOutputToo = 2 };
    enum DriveMode : int32_t { kPulse = 0, kInactive = 1, kActive = 2 };
    // CGPIPin::Drive's answers.
    static constexpr int32_t kNotDriven = 0;
    static constexpr int32_t kDeviceless = 1;
    static constexpr int32_t kThreadStarted = 2;

    int32_t direction = kInput;
    int32_t activeLevel = 0;
    QString description;
    CGPI* device = nullptr; // not owned
    uint8_t index = 0;
    int32_t pulseWidth = 0;
    bool enabled = false;
    uint16_t number = kUnnumbered;
    QString file;
    std::shared_ptr<GpiClockAction> clockAction;
    std::shared_ptr<GpiPauseEvent> pauseEvent;
    int32_t pauseArms = 0;
    std::vector<CTransitionInfo> transitions;
    int32_t operation = kGpiUnassigned;

    bool IsOutput() const { return direction == kOutput || direction == kOutputToo; }
    // Sets the operation (a queue holds exactly one).
    void SetOperation(int32_t op) { operation = op; }

    // Drives the pin: mode 0 pulses, 1 sets it inactive, 2 active. An
    // output pin of a device hands a copy of itself to a new thread that
    // does it (kThreadStarted); an input pin starts nothing (kNotDriven); a
    // pin without a device answers kDeviceless for an output, else
    // kNotDriven.
    static int32_t Drive(const CGPIPin& pin, int32_t mode);
};

// The pin's pause event, made on first use; every call resets it and arms
// the pin once more.
std::shared_ptr<GpiPauseEvent> GetPinPauseEvent(CGPIPin& pin);
// The pause event when the pin has been armed, else null.
std::shared_ptr<GpiPauseEvent> GetArmedPauseEvent(const CGPIPin& pin);
// Armed and its event signalled (not waiting).
bool IsPinPauseReleased(const CGPIPin& pin);
