#include "platform/prompt/PromptState.h"

#include "platform/messaging/MessageQueue.h"

namespace orvia {

PromptState::PromptState(PromptRecord record, std::weak_ptr<PromptService> service,
                         std::shared_ptr<MessageQueue> openerQueue)
    : m_id(record.id),
      m_openerThreadId(record.openerThreadId),
      m_unattendedAnswer(record.defaultAnswer),
      m_buttons(record.buttons),
      m_service(std::move(service)),
      m_openerQueue(std::move(openerQueue)),
      m_record(std::move(record))
{
}

PromptRecord PromptState::Snapshot() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_record;
}

int32_t PromptState::Answer() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_record.answer;
}

bool PromptState::BeginPresenting()
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    if (IsAnswered() || m_closeAnswer)
        return false;
    m_presenting = true;
    return true;
}

void PromptState::SetCheckBoxTicked()
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    if (!IsAnswered() && !m_record.checkBoxText.isEmpty())
        m_record.checkBoxTicked = true;
}

bool PromptState::Complete(int32_t answer, PromptOutcome outcome)
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        if (IsAnswered())
            return false;
        m_record.answer = answer;
        m_record.outcome = outcome;
        m_presenting = false;
        m_answered.store(true, std::memory_order_release);
    }
    if (m_openerQueue)
        m_openerQueue->Notify();
    return true;
}

PromptState::CloseAction PromptState::RequestClose(int32_t answer)
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    if (IsAnswered())
        return CloseAction::AlreadyAnswered;
    if (!m_closeAnswer)
        m_closeAnswer = answer;
    return m_presenting ? CloseAction::DismissShown : CloseAction::AnswerNow;
}

std::optional<int32_t> PromptState::RequestedCloseAnswer() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_closeAnswer;
}

} // namespace orvia
