#pragma once

// PromptService: the one door for every message box, confirmation and error
// prompt of the engine.
//
// Each prompt is, in this order: given its status kind, log level, shown icon
// and unattended answer (PromptRules.h); handed to the status hook (the
// status event that plug-ins and automation clients see); logged on channel
// "MessageBox" with its text (preceded by "caption: " when a caption is
// given); answered; and its answer logged ("Prompt OK'd", "Prompt Canceled",
// "Prompt result %d").
//
// How it is answered:
//   - a PromptCollector applies to the asking thread: collected, unattended answer;
//   - headless or automation mode: unattended answer;
//   - the modal-dialog suppressor is on: unattended answer, and the suppressed
//     text hook gets "Prompt suppressed: " followed by the text;
//   - no presenter, or no user-interface thread: unattended answer;
//   - otherwise the presenter shows it on the user-interface thread. A prompt
//     asked on another thread is carried there as a message and its thread
//     waits for the answer while it keeps handling its own messages (so the
//     user-interface thread may send to it meanwhile). The user-interface
//     thread, for its part, must wait for workers with WaitPumping, never a
//     plain blocking wait, or a worker's prompt cannot reach it.
// While the presenter shows a prompt, PromptActive() is 1.
//
// Open() is the asynchronous form: the opener gets a handle, may wait on it
// and may close the prompt with an answer of its own; CloseThreadPrompts
// closes every open prompt a thread asked (aborting a play).

#include "platform/prompt/PromptHandle.h"
#include "platform/prompt/PromptRecord.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvia {

class MessagePayload;
class MessageReceiver;
class PromptPresenter;
class PromptState;

class PromptService : public std::enable_shared_from_this<PromptService>
{
public:
    using StatusHook = std::function<void(const PromptRecord&)>;
    using SuppressedTextHook = std::function<void(const QString& statusText, bool onUiThread)>;
    using LogSink = std::function<void(int32_t level, const std::string& line)>;

    // The process's service when none is installed: the service slot's
    // default, reached as ServiceOrDefault<PromptService>().
    static PromptService* MakeProcessDefault();
    // A service of its own (tests, or a process part that must not share).
    static std::shared_ptr<PromptService> Create();
    ~PromptService();
    PromptService(const PromptService&) = delete;
    PromptService& operator=(const PromptService&) = delete;

    // Asks and waits for the answer.
    int32_t Prompt(const PromptRequest& request);
    // Asks and waits for the answer and the state of the prompt's check box.
    PromptReply Ask(const PromptRequest& request);
    // Asks without waiting.
    PromptHandle Open(const PromptRequest& request);
    // Closes every open prompt asked by the thread (kernel id) with the
    // answer of its cancelling key; returns how many it closed.
    size_t CloseThreadPrompts(int32_t threadId);
    // Prompts not answered yet, oldest first.
    std::vector<PromptRecord> OpenPrompts() const;

    void SetPresenter(std::shared_ptr<PromptPresenter> presenter);
    void SetHeadless(bool headless) { m_headless.store(headless); }
    bool IsHeadless() const { return m_headless.load(); }
    void SetSuppressed(bool suppressed) { m_suppressed.store(suppressed); }
    bool IsSuppressed() const { return m_suppressed.load(); }

    // Called once per prompt on the asking thread, before it is answered.
    void SetStatusHook(StatusHook hook);
    // Called on the asking thread for every prompt answered because of the
    // suppressor or headless mode, with "Prompt suppressed: " and the text.
    // The main frame shows it in status pane 0 when onUiThread, otherwise it
    // reaches the main frame as a message for its position pane (both in
    // colour 0x0000E1).
    void SetSuppressedTextHook(SuppressedTextHook hook);
    // Where the "MessageBox" lines go; null: the program's logger. Tests read
    // the lines through it.
    void SetLogSink(LogSink sink);

    // 1 while the presenter shows a prompt of any service, else 0.
    static int32_t PromptActive();

    // Used by PromptHandle.
    bool Close(const std::shared_ptr<PromptState>& state, int32_t answer);

private:
    PromptService();

    std::shared_ptr<PromptState> Begin(const PromptRequest& request);
    bool AnswerAtOnce(const std::shared_ptr<PromptState>& state);
    // Begins the prompt and waits until it has its answer.
    std::shared_ptr<PromptState> Run(const PromptRequest& request);
    int32_t PresentHere(const std::shared_ptr<PromptState>& state);
    bool PostToUi(uint32_t msg, const std::shared_ptr<PromptState>& state);
    intptr_t OnUiMessage(uint32_t msg, std::unique_ptr<MessagePayload> payload);
    void Conclude(const std::shared_ptr<PromptState>& state, int32_t answer, PromptOutcome outcome);
    void Log(int32_t level, const std::string& line);
    std::shared_ptr<PromptPresenter> Presenter() const;

    friend class PromptMessagePayload;

    std::atomic<bool> m_headless{false};
    std::atomic<bool> m_suppressed{false};
    std::atomic<uint64_t> m_nextId{1};

    mutable std::mutex m_serviceLock; // guards the presenter, hooks, open list and receiver below
    std::shared_ptr<PromptPresenter> m_presenter;
    StatusHook m_statusHook;
    SuppressedTextHook m_suppressedTextHook;
    LogSink m_logSink;
    std::vector<std::shared_ptr<PromptState>> m_open;
    std::unique_ptr<MessageReceiver> m_uiReceiver; // on the user-interface thread
};

} // namespace orvia
