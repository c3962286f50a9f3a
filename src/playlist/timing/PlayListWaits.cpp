#include "playlist/timing/PlayListWaits.h"

#include "platform/messaging/Messaging.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/UiThread.h"

namespace orvia::playlist {

namespace {

constexpr uint32_t kWaitStepMs = 16;
constexpr uint32_t kNoTimeCode = 0xFFFFFFFFU;

} // namespace

CPlayListWaits::CPlayListWaits(std::shared_ptr<ThreadEvent> stop, std::function<void()> showDialog)
    : m_stop(std::move(stop)), m_showDialog(std::move(showDialog))
{
}

void CPlayListWaits::SetParams(std::shared_ptr<CPlayListWaitParams> params)
{
    m_params.Set(std::move(params));
}

std::shared_ptr<CPlayListWaitParams> CPlayListWaits::Params() const
{
    return m_params.Get();
}

bool CPlayListWaits::ClearParams()
{
    return m_params.Exchange(nullptr) != nullptr;
}

bool CPlayListWaits::GetWaitKind(WaitKind* kind) const
{
    return m_params.With([kind](const std::shared_ptr<CPlayListWaitParams>& params) {
        if (!params)
            return false;
        *kind = params->kind;
        return true;
    });
}

bool CPlayListWaits::WaitOnParams(uint32_t flags)
{
    const std::shared_ptr<CPlayListWaitParams> params = Params();
    if (!params || !params->event)
        return false;
    const std::shared_ptr<ThreadEvent> event = params->event;
    if ((flags & kShowDialog) != 0 && m_showDialog)
        m_showDialog();
    m_waiting.store(true);
    const auto ended = [&] { return event->IsSet() || m_stop->IsSet(); };
    if (UiThread::IsUiThread()) {
        // The dialog and the rest of the user interface keep running.
        WaitPumping(ended, kInfinite, kWaitStepMs);
    } else {
        while (!ended())
            event->Wait(kWaitStepMs);
    }
    m_waiting.store(false);
    const bool released = event->IsSet();
    event->Set();
    return released;
}

bool CPlayListWaits::WaitForTimecode(uint32_t bcd, float rate)
{
    if (bcd == kNoTimeCode)
        return true;
    auto params = std::make_shared<CPlayListWaitParams>();
    params->kind = WaitKind::TimeCode;
    params->event = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    params->timeCode = CPlayListTimeCode::FromBcd(bcd, rate);
    SetParams(params);
    return WaitOnParams(kShowDialog | kInSteps);
}

} // namespace orvia::playlist
