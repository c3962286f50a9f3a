#pragma once

// PromptState: one open prompt, shared by its opener (through PromptHandle),
// the prompt service and the message that carries it to the user-interface
// thread. The answer is set once; whoever sets it first wins.

#include "platform/prompt/PromptRecord.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace orvia {

class MessageQueue;
class PromptService;

class PromptState
{
public:
    PromptState(PromptRecord record, std::weak_ptr<PromptService> service,
                std::shared_ptr<MessageQueue> openerQueue);
    PromptState(const PromptState&) = delete;
    PromptState& operator=(const PromptState&) = delete;

    uint64_t Id() const { return m_id; }
    int32_t OpenerThreadId() const { return m_openerThreadId; }
    PromptRecord Snapshot() const;
    bool IsAnswered() const { return m_answered.load(std::memory_order_acquire); }
    int32_t Answer() const;
    int32_t UnattendedAnswer() const { return m_unattendedAnswer; }
    PromptButtons Buttons() const { return m_buttons; }
    const std::weak_ptr<PromptService>& Service() const { return m_service; }

    // The user-interface thread is about to show it: false when it has its
    // answer or its opener has asked to close it.
    bool BeginPresenting();
    // Sets the answer; true only for the first call.
    bool Complete(int32_t answer, PromptOutcome outcome);
    // The user ticked the prompt's check box (before Complete).
    void SetCheckBoxTicked();

    enum class CloseAction
    {
        AlreadyAnswered,
        AnswerNow,    // not shown yet: it will never be
        DismissShown, // shown now: the presenter must close it
    };
    // The opener's close request; remembers the answer it asked for.
    CloseAction RequestClose(int32_t answer);
    std::optional<int32_t> RequestedCloseAnswer() const;

private:
    const uint64_t m_id;
    const int32_t m_openerThreadId;
    const int32_t m_unattendedAnswer;
    const PromptButtons m_buttons;
    const std::weak_ptr<PromptService> m_service;
    const std::shared_ptr<MessageQueue> m_openerQueue; // woken when the answer is in

    mutable std::mutex m_stateLock; // guards the fields below
    PromptRecord m_record;
    bool m_presenting = false;
    std::optional<int32_t> m_closeAnswer;
    std::atomic<bool> m_answered{false};
};

} // namespace orvia
