#include "events/gpi/GPI.h"

#include <chrono>
#include <pthread.h>

CGPI::CGPI(QString name, int32_t pinCount) : m_name(std::move(name))
{
    m_pins.resize(static_cast<size_t>(std::max(0, pinCount)));
    for (size_t i = 0; i < m_pins.size(); ++i) {
        m_pins[i].index = static_cast<uint8_t>(i);
        m_pins[i].device = this;
    }
}

CGPI::~CGPI()
{
    StopOutputs();
}

bool CGPI::GetPinCopy(int32_t index, CGPIPin* record) const
{
    const CGPIPin* pin = GetPin(index);
    if (!record || !pin) {
        return false;
    }
    *record = *pin;
    return true;
}

CGPIPin* CGPI::GetPin(int32_t index)
{
    return index >= 0 && index < GetPinCount() ? &m_pins[static_cast<size_t>(index)] : nullptr;
}

const CGPIPin* CGPI::GetPin(int32_t index) const
{
    return index >= 0 && index < GetPinCount() ? &m_pins[static_cast<size_t>(index)] : nullptr;
}

CGPIPin* CGPI::FindPin(uint16_t number)
{
    for (CGPIPin& pin : m_pins) {
        if (pin.number == number) {
            return &pin;
        }
    }
    return nullptr;
}

bool CGPI::SetPin(const CGPIPin* record, int32_t index)
{
    if (!record) {
        return false;
    }
    std::scoped_lock lock(m_pinLock);
    CGPIPin* pin = GetPin(index);
    if (!pin) {
        for (CGPIPin& candidate : m_pins) {
            if (candidate.index == record->index) {
                pin = &candidate;
                break;
            }
        }
    }
    if (!pin) {
        return false;
    }
    pin->direction = record->direction;
    pin->activeLevel = record->activeLevel;
    pin->description = record->description;
    pin->index = record->index;
    pin->pulseWidth = record->pulseWidth;
    pin->enabled = record->enabled;
    pin->number = record->number;
    pin->file = record->file;
    pin->pauseEvent = record->pauseEvent;
    pin->pauseArms = record->pauseArms;
    pin->device = this;
    return true;
}

uint16_t CGPI::NumberPins(uint16_t first)
{
    for (CGPIPin& pin : m_pins) {
        pin.number = first++;
    }
    return first;
}

bool CGPI::StartOutput(const CGPIPin& pin, int32_t mode)
{
    std::scoped_lock lock(m_outputLock);
    if (m_stopping) {
        return false;
    }
    JoinFinishedOutputs();
    OutputThread& output = m_outputs.emplace_back();
    output.thread = std::thread([this, copy = pin, mode, &output]() mutable {
        RunOutput(std::move(copy), mode);
        output.done.store(true);
    });
    return true;
}

void CGPI::JoinFinishedOutputs()
{
    for (auto it = m_outputs.begin(); it != m_outputs.end();) {
        if (it->done.load()) {
            it->thread.join();
            it = m_outputs.erase(it);
        } else {
            ++it;
        }
    }
}

void CGPI::RunOutput(CGPIPin pin, int32_t mode)
{
    pthread_setname_np(pthread_self(), "orvia-gpo");
    switch (mode) {
    case CGPIPin::kInactive:
        SetLevel(pin, false);
        break;
    case CGPIPin::kActive:
        SetLevel(pin, true);
        break;
    case CGPIPin::kPulse:
        if (SetLevel(pin, true)) {
            SleepForPulse(PulseMillis(pin));
            SetLevel(pin, false);
        }
        break;
    default:
        break;
    }
}

void CGPI::SleepForPulse(int32_t milliseconds)
{
    std::unique_lock lock(m_outputLock);
    m_stop.wait_for(lock, std::chrono::milliseconds(std::max(0, milliseconds)), [this] { return m_stopping; });
}

void CGPI::StopOutputs()
{
    std::list<OutputThread> outputs;
    {
        std::scoped_lock lock(m_outputLock);
        m_stopping = true;
        outputs.splice(outputs.end(), m_outputs);
    }
    m_stop.notify_all();
    for (OutputThread& output : outputs) {
        if (output.thread.joinable()) {
            output.thread.join();
        }
    }
}
