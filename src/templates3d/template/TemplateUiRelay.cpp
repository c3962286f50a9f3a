// TemplateUiRelay: a queue of work and a receiver on the user-interface
// thread that one posted message wakes to run it.

#include "templates3d/template/TemplateUiRelay.h"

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
        [this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) -> intptr_t {
            if (message != kRunMessage)
                return 0;
            RunWaiting();
            return 1;
        },
        RelayQueue());
}

TemplateUiRelay::~TemplateUiRelay()
{
    Detach();
}

void TemplateUiRelay::RunWaiting()
{
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_posted = false;
            if (m_waiting.empty())
                return;
            work = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        work();
    }
}

void TemplateUiRelay::Detach()
{
    const bool here = m_receiver->IsOnCurrentThread();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_detached)
            return;
        m_detached = true;
    }
    m_receiver->Detach();
    if (here)
        RunWaiting();
    std::lock_guard<std::mutex> guard(m_lock);
    m_waiting.clear();
}

bool TemplateUiRelay::Run(std::function<void()> work)
{
    if (!work)
        return false;
    bool post = false;
    bool queued = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_detached)
            return false;
        if (!m_receiver->IsOnCurrentThread()) {
            m_waiting.push_back(std::move(work));
            queued = true;
            post = !m_posted;
            m_posted = true;
        }
    }
    if (!queued) {
        // On the relay's thread: what waits goes first, in order.
        RunWaiting();
        work();
        return true;
    }
    if (post)
        orvia::PostMessage(m_receiver->Ref(), kRunMessage);
    return true;
}
