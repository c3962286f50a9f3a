#include "platform/prompt/PromptHandle.h"

#include "platform/prompt/PromptRules.h"
#include "platform/prompt/PromptService.h"
#include "platform/prompt/PromptState.h"

namespace orvia {

PromptHandle::PromptHandle(std::shared_ptr<PromptState> state) : m_state(std::move(state)) {}

uint64_t PromptHandle::Id() const
{
    return m_state ? m_state->Id() : 0;
}

bool PromptHandle::IsOpen() const
{
    return m_state && !m_state->IsAnswered();
}

int32_t PromptHandle::Answer() const
{
    return m_state ? m_state->Answer() : 0;
}

PromptRecord PromptHandle::Record() const
{
    return m_state ? m_state->Snapshot() : PromptRecord{};
}

int32_t PromptHandle::Wait(uint32_t timeoutMs) const
{
    if (!m_state)
        return 0;
    const std::shared_ptr<PromptState> state = m_state;
    WaitPumping([&state] { return state->IsAnswered(); }, timeoutMs);
    return state->Answer();
}

bool PromptHandle::Close(int32_t answer)
{
    if (!m_state)
        return false;
    if (auto service = m_state->Service().lock())
        return service->Close(m_state, answer);
    return m_state->Complete(answer, PromptOutcome::ClosedByOpener);
}

bool PromptHandle::Close()
{
    return m_state && Close(CancellingAnswer(m_state->Buttons()));
}

} // namespace orvia
