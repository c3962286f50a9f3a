// TemplateUiRelay: a receiver on the user-interface thread whose posted
// payload is the work to run.

#include "templates3d/template/TemplateUiRelay.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/UiThread.h"

#include <utility>

namespace {

// The relay's one message, private to its own receiver.
constexpr uint32_t kRunMessage = 1;

std::shared_ptr<orvia::MessageQueue> RelayQueue()
{
    if (std::shared_ptr<orvia::MessageQueue> ui = orvia::UiThread::Queue())
        return ui;
    return orvia::MessageQueue::ForCurrentThread();
}

} // namespace

TemplateUiRelay::TemplateUiRelay()
{
    m_receiver = std::make_unique<orvia::MessageReceiver>(
        [](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload> payload) -> intptr_t {
            if (message != kRunMessage)
                return 0;
            if (auto* work = orvia::PayloadValue<std::function<void()>>(payload.get()); work && *work)
                (*work)();
            return 1;
        },
        RelayQueue());
}

TemplateUiRelay::~TemplateUiRelay()
{
    Detach();
}

void TemplateUiRelay::Detach()
{
    if (m_receiver)
        m_receiver->Detach();
}

bool TemplateUiRelay::Run(std::function<void()> work)
{
    if (!work)
        return false;
    if (m_receiver->IsOnCurrentThread()) {
        work();
        return true;
    }
    return orvia::PostMessage(m_receiver->Ref(), kRunMessage, 0, 0,
                              orvia::MakePayload<std::function<void()>>(std::move(work)));
}
