#include "events/gpi/GPIPin.h"

#include "events/gpi/GPI.h"

#include <chrono>

void GpiPauseEvent::Set()
{
    {
        std::scoped_lock lock(m_lock);
        m_set = true;
    }
    m_changed.notify_all();
}

void GpiPauseEvent::Reset()
{
    std::scoped_lock lock(m_lock);
    m_set = false;
}

bool GpiPauseEvent::IsSet() const
{
    std::scoped_lock lock(m_lock);
    return m_set;
}

bool GpiPauseEvent::Wait(uint32_t milliseconds) const
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
}

int32_t CGPIPin::Drive(const CGPIPin& pin, int32_t mode)
{
    if (!pin.device) {
        return pin.IsOutput() ? kDeviceless : kNotDriven;
    }
    if (!pin.IsOutput()) {
        return kNotDriven;
    }
    return pin.device->StartOutput(pin, mode) ? kThreadStarted : kNotDriven;
}

std::shared_ptr<GpiPauseEvent> GetPinPauseEvent(CGPIPin& pin)
{
    if (!pin.pauseEvent) {
        pin.pauseEvent = std::make_shared<GpiPauseEvent>(QStringLiteral("GPI %1 Pause Event").arg(pin.number));
    }
    pin.pauseEvent->Reset();
    ++pin.pauseArms;
    return pin.pauseEvent;
}

std::shared_ptr<GpiPauseEvent> GetArmedPauseEvent(const CGPIPin& pin)
{
    return pin.pauseArms > 0 ? pin.pauseEvent : nullptr;
}

bool IsPinPauseReleased(const CGPIPin& pin)
{
    const std::shared_ptr<GpiPauseEvent> event = GetArmedPauseEvent(pin);
    return event && event->IsSet();
}
