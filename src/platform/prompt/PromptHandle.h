#pragma once

// PromptHandle: the opener's hold on a prompt opened with PromptService::Open.
// The opener may wait for the answer or close the prompt itself (a play
// thread closes its own prompts when its play is aborted).

#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptRecord.h"

#include <cstdint>
#include <memory>

namespace orvia {

class PromptState;

class PromptHandle
{
public:
    PromptHandle() = default;
    explicit PromptHandle(std::shared_ptr<PromptState> state);

    bool IsValid() const { return static_cast<bool>(m_state); }
    uint64_t Id() const;
    bool IsOpen() const;
    // 0 while open.
    int32_t Answer() const;
    PromptRecord Record() const;

    // Waits for the answer, handling the calling thread's messages meanwhile;
    // 0 when timeoutMs passed first.
    int32_t Wait(uint32_t timeoutMs = kInfinite) const;

    // Closes the prompt with `answer` (a prompt on screen is dismissed and
    // then reports it). False when it had its answer already.
    bool Close(int32_t answer);
    // Closes it with the answer of its cancelling key.
    bool Close();

private:
    std::shared_ptr<PromptState> m_state;
};

} // namespace orvia
