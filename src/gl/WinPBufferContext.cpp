#include "gl/WinPBufferContext.h"

bool WinPBufferContext::MakeCurrent(bool on)
{
    return SwitchTo(on, m_windowDevice);
}

bool WinPBufferContext::CreatePbuffer(void* device)
{
    if (device) {
        m_windowDevice = device;
    }
    return CPBufferContext::CreatePbuffer(device);
}

bool WinPBufferContext::BindTexImage(bool on)
{
    if (on) {
        CPBufferContext::MakeCurrent(true);
        return CPBufferContext::BindTexImage(true);
    }
    CPBufferContext::BindTexImage(false);
    return MakeCurrent(true);
}

const char* WinPBufferContext::NoAccelerationText() const
{
    return "NonDisplay Buffer could not find a HW Accelerated PFD. Software emulation will be used. \n"
           "This may adversly effect performace";
}
