#include "app/GpiPauseWatch.h"

#include "events/gpi/GPIPin.h"

namespace orvia {

CGpiPauseWatch::CGpiPauseWatch(std::shared_ptr<GpiPauseEvent> event, std::function<void()> onInput)
    : CGpiPauseWatch(event ? InputWait([event](uint32_t ms) { return event->Wait(ms); }) : InputWait(),
                     std::move(onInput))
{
}

CGpiPauseWatch::CGpiPauseWatch(InputWait wait, std::function<void()> onInput)
    : m_wait(std::move(wait)), m_onInput(std::move(onInput)), m_inputWaitThread([this] { Run(); })
{
}

CGpiPauseWatch::~CGpiPauseWatch()
{
    m_stop.store(true);
    if (m_inputWaitThread.joinable()) {
        m_inputWaitThread.join();
    }
}

void CGpiPauseWatch::Run()
{
    while (!m_stop.load()) {
        if (m_wait && m_wait(kStopPollMs)) {
            if (!m_stop.load() && m_onInput) {
                m_onInput();
            }
            return;
        }
        if (!m_wait) {
            return;
        }
    }
}

} // namespace orvia
