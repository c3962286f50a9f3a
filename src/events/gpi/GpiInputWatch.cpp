#include "events/gpi/GpiInputWatch.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GpiInputDevice.h"
#include "platform/log/Logger.h"

#include <pthread.h>

namespace orvia::events {

GpiInputWatch::GpiInputWatch(IGpiInputDevice& device, ReceiverRef manager)
    : m_device(device), m_manager(std::move(manager))
{
    m_device.SetSink([receiver = m_manager](int32_t deviceIndex, int32_t pin, int32_t level) {
        CDialogLEGpioMgr::PostGenericInput(receiver, deviceIndex, pin, level);
    });
    m_thread = std::thread([this] { Run(); });
}

GpiInputWatch::~GpiInputWatch()
{
    Stop();
    m_device.SetSink({});
}

void GpiInputWatch::Stop()
{
    m_run.store(false);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void GpiInputWatch::Run()
{
    pthread_setname_np(pthread_self(), "orvia-gpi-input");
    while (m_run.load()) {
        if (!m_device.WatchOnce(kStepMs)) {
            CLogger::Instance().Log(kLostLogLevel, "Main", "The GPI device %s can no longer be read: its inputs are not watched",
                                    m_device.GetPath().c_str());
            break;
        }
    }
}

} // namespace orvia::events
