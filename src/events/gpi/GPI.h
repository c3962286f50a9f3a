#pragma once

// CGPI: a GPI device: a name, its pins (index from 0) and a lock around
// pin updates. Kinds: 0 none or bank, 1 older SD board (CGPIKor), 2 HD
// board (CGPI_SHD), 3 generic device (CGPIGeneric).
//
// Outputs: StartOutput hands a copy of the pin to a thread of its own
//, which sets the
// level or pulses it (active, the pulse width, inactive). The device joins
// its output threads when it goes; a pulse under way then ends at once with
// its inactive level.
//
// Lock: m_pinLock guards pin updates (SetPin); lookups and copies take
// none (the user-interface thread owns the pins). m_outputLock guards the
// list of output threads.

#include "events/gpi/GPIPin.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

class CGPI
{
public:
    enum Kind : int32_t { kNoKind = 0, kSdBoard = 1, kHdBoard = 2, kGeneric = 3 };

    CGPI(QString name, int32_t pinCount);
    virtual ~CGPI();
    CGPI(const CGPI&) = delete;
    CGPI& operator=(const CGPI&) = delete;

    int32_t GetPinCount() const { return static_cast<int32_t>(m_pins.size()); }
    const QString& GetName() const { return m_name; }
    // Copies the pin at the index into the record; false without a record
    // or pin.
    bool GetPinCopy(int32_t index, CGPIPin* record) const;
    CGPIPin* GetPin(int32_t index);
    const CGPIPin* GetPin(int32_t index) const;
    CGPIPin* FindPin(uint16_t number);
    // Copies the record's settings (not the clock/timer action, the
    // transitions or the operation) into the pin at the index, or, for an
    // index out of range, the pin whose index is the record's; false when
    // none.
    bool SetPin(const CGPIPin* record, int32_t index);
    virtual int32_t GetKind() const { return kNoKind; }
    // Numbers the pins from `first` on; answers the next free number.
    uint16_t NumberPins(uint16_t first);

    // Starts an output thread for the pin; false when it cannot.
    bool StartOutput(const CGPIPin& pin, int32_t mode);
    // How long a pulse of the pin lasts on this device, in milliseconds.
    int32_t GetPulseMillis(const CGPIPin& pin) const { return PulseMillis(pin); }

protected:
    // Sets the pin's level on the hardware (on an output thread); false
    // when the hardware refused.
    virtual bool SetLevel(const CGPIPin& pin, bool active) = 0;
    // How long a pulse of the pin lasts.
    virtual int32_t PulseMillis(const CGPIPin& pin) const { return pin.pulseWidth; }
    std::vector<CGPIPin>& Pins() { return m_pins; }
    // Ends every output thread (a pulse under way ends at once); each kind
    // calls it first in its destructor, while its SetLevel still exists.
    void StopOutputs();

private:
    void RunOutput(CGPIPin pin, int32_t mode);
    // Sleeps for the pulse; ends early when the device goes.
    void SleepForPulse(int32_t milliseconds);
    void JoinFinishedOutputs();

    QString m_name;
    std::vector<CGPIPin> m_pins;
    std::mutex m_pinLock; // guards pin updates

    struct OutputThread
    {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    std::mutex m_outputLock; // guards m_outputs and m_stopping's waiters
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::list<OutputThread> m_outputs;
};
