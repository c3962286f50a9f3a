#include "output/scenes/ExpelNotices.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/threads/UiThread.h"

namespace orvia {

namespace {

struct ExpelNotice
{
    const void* item = nullptr;
    bool found = false;
};

std::shared_ptr<MessageQueue> NoticeQueue()
{
    if (std::shared_ptr<MessageQueue> ui = UiThread::Queue()) {
        return ui;
    }
    return MessageQueue::ForCurrentThread();
}

} // namespace

CExpelNotices::CExpelNotices(Announce announce) : m_announce(std::move(announce))
{
    m_receiver = std::make_unique<MessageReceiver>(
        [this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<MessagePayload> payload) -> intptr_t {
            const ExpelNotice* notice =
                message == msg::UWM_EXPEL_NOTICE ? PayloadValue<ExpelNotice>(payload.get()) : nullptr;
            if (notice && m_announce) {
                m_announce(notice->item, notice->found);
            }
            return 0;
        },
        NoticeQueue());
}

CExpelNotices::~CExpelNotices()
{
    m_receiver->Detach();
}

void CExpelNotices::Post(const void* item, bool found)
{
    PostMessage(m_receiver->Ref(), msg::UWM_EXPEL_NOTICE, 0, 0, MakePayload<ExpelNotice>(ExpelNotice{item, found}));
}

} // namespace orvia
