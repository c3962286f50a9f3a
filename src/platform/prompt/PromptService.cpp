#include "platform/prompt/PromptService.h"

#include "platform/log/Logger.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptRules.h"
#include "platform/prompt/PromptState.h"
#include "platform/threads/UiThread.h"

#include <algorithm>
#include <exception>

namespace orvia {

namespace {

// Prompts the presenters show right now, across all services.
std::atomic<int32_t> g_promptsOnScreen{0};

uint32_t ShowPromptMessage()
{
    static const uint32_t msg = RegisterMessage("Orvia.Prompt.Show");
    return msg;
}

uint32_t DismissPromptMessage()
{
    static const uint32_t msg = RegisterMessage("Orvia.Prompt.Dismiss");
    return msg;
}

std::string LogLineOf(const PromptRecord& record)
{
    if (record.caption.isEmpty())
        return record.text.toStdString();
    return (record.caption + QStringLiteral(": ") + record.text).toStdString();
}

} // namespace

// Carries a prompt to the user-interface thread. A show message dropped
// unhandled (that thread's queue closed, or the service went) answers the
// prompt, so that its opener never waits for ever.
class PromptMessagePayload final : public MessagePayload
{
public:
    PromptMessagePayload(std::shared_ptr<PromptState> state, bool answerIfDropped)
        : m_state(std::move(state)), m_answerIfDropped(answerIfDropped)
    {
    }

    ~PromptMessagePayload() override
    {
        if (!m_answerIfDropped || !m_state || m_state->IsAnswered())
            return;
        if (auto service = m_state->Service().lock())
            service->Conclude(m_state, m_state->UnattendedAnswer(), PromptOutcome::Abandoned);
        else
            m_state->Complete(m_state->UnattendedAnswer(), PromptOutcome::Abandoned);
    }

    std::shared_ptr<PromptState> Take() { return std::move(m_state); }

private:
    std::shared_ptr<PromptState> m_state;
    const bool m_answerIfDropped;
};

PromptService* PromptService::MakeProcessDefault()
{
    // Its owner is never destroyed: prompts may still come while the
    // process ends, after the logger's own statics are gone, and open
    // prompts reach the service through weak pointers. The owner stays
    // reachable from this static, so a leak checker takes it for what it
    // is, kept on purpose.
    static std::shared_ptr<PromptService>* const owner = new std::shared_ptr<PromptService>(Create());
    return owner->get();
}

std::shared_ptr<PromptService> PromptService::Create()
{
    return std::shared_ptr<PromptService>(new PromptService());
}

PromptService::PromptService() = default;

PromptService::~PromptService()
{
    std::unique_ptr<MessageReceiver> receiver;
    std::vector<std::shared_ptr<PromptState>> open;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        receiver = std::move(m_uiReceiver);
        open = m_open;
    }
    receiver.reset();
    for (const auto& state : open)
        Conclude(state, state->UnattendedAnswer(), PromptOutcome::Abandoned);
}

int32_t PromptService::Prompt(const PromptRequest& request)
{
    return Run(request)->Answer();
}

PromptReply PromptService::Ask(const PromptRequest& request)
{
    const std::shared_ptr<PromptState> state = Run(request);
    return PromptReply{state->Answer(), state->Snapshot().checkBoxTicked};
}

std::shared_ptr<PromptState> PromptService::Run(const PromptRequest& request)
{
    const std::shared_ptr<PromptState> state = Begin(request);
    if (AnswerAtOnce(state))
        return state;
    if (UiThread::IsUiThread()) {
        PresentHere(state);
        return state;
    }
    if (PostToUi(ShowPromptMessage(), state))
        WaitPumping([&state] { return state->IsAnswered(); }, kInfinite);
    else
        Conclude(state, state->UnattendedAnswer(), PromptOutcome::Abandoned);
    return state;
}

PromptHandle PromptService::Open(const PromptRequest& request)
{
    const std::shared_ptr<PromptState> state = Begin(request);
    if (!AnswerAtOnce(state) && !PostToUi(ShowPromptMessage(), state))
        Conclude(state, state->UnattendedAnswer(), PromptOutcome::Abandoned);
    return PromptHandle(state);
}

size_t PromptService::CloseThreadPrompts(int32_t threadId)
{
    std::vector<std::shared_ptr<PromptState>> open;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        open = m_open;
    }
    size_t closed = 0;
    for (const auto& state : open) {
        if (state->OpenerThreadId() == threadId && Close(state, CancellingAnswer(state->Buttons())))
            ++closed;
    }
    return closed;
}

std::vector<PromptRecord> PromptService::OpenPrompts() const
{
    std::vector<std::shared_ptr<PromptState>> open;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        open = m_open;
    }
    std::vector<PromptRecord> records;
    for (const auto& state : open)
        records.push_back(state->Snapshot());
    return records;
}

void PromptService::SetPresenter(std::shared_ptr<PromptPresenter> presenter)
{
    std::lock_guard<std::mutex> guard(m_serviceLock);
    m_presenter = std::move(presenter);
}

void PromptService::SetStatusHook(StatusHook hook)
{
    std::lock_guard<std::mutex> guard(m_serviceLock);
    m_statusHook = std::move(hook);
}

void PromptService::SetSuppressedTextHook(SuppressedTextHook hook)
{
    std::lock_guard<std::mutex> guard(m_serviceLock);
    m_suppressedTextHook = std::move(hook);
}

void PromptService::SetLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> guard(m_serviceLock);
    m_logSink = std::move(sink);
}

int32_t PromptService::PromptActive()
{
    return g_promptsOnScreen.load() > 0 ? 1 : 0;
}

std::shared_ptr<PromptPresenter> PromptService::Presenter() const
{
    std::lock_guard<std::mutex> guard(m_serviceLock);
    return m_presenter;
}

std::shared_ptr<PromptState> PromptService::Begin(const PromptRequest& request)
{
    PromptRecord record;
    record.id = m_nextId.fetch_add(1);
    record.text = request.text;
    record.caption = request.caption;
    record.checkBoxText = request.checkBoxText;
    record.buttons = request.buttons;
    record.icon = request.icon;
    record.shownIcon = ShownIcon(request.buttons, request.icon);
    record.defaultButton = request.defaultButton;
    record.defaultAnswer = UnattendedAnswer(request);
    const StatusClass status = ClassifyPrompt(request.icon);
    record.statusKind = status.kind;
    record.logLevel = status.level;
    record.openerThreadId = CurrentThreadId();
    if (request.defaultAnswer != 0 && request.defaultAnswer != record.defaultAnswer)
        Log(7, "Prompt default answer " + std::to_string(request.defaultAnswer)
                   + " is not one of its buttons; using " + std::to_string(record.defaultAnswer));

    auto state = std::make_shared<PromptState>(record, weak_from_this(), MessageQueue::ForCurrentThread());
    StatusHook hook;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        m_open.push_back(state);
        hook = m_statusHook;
    }
    if (hook)
        hook(record);
    Log(record.logLevel, LogLineOf(record));
    return state;
}

bool PromptService::AnswerAtOnce(const std::shared_ptr<PromptState>& state)
{
    const int32_t answer = state->UnattendedAnswer();
    PromptRecord collected = state->Snapshot();
    collected.answer = answer;
    collected.outcome = PromptOutcome::Collected;
    if (PromptCollector::Collect(collected)) {
        Conclude(state, answer, PromptOutcome::Collected);
        return true;
    }
    const bool headless = IsHeadless();
    if (headless || IsSuppressed()) {
        SuppressedTextHook hook;
        {
            std::lock_guard<std::mutex> guard(m_serviceLock);
            hook = m_suppressedTextHook;
        }
        if (hook)
            hook(QStringLiteral("Prompt suppressed: ") + collected.text, UiThread::IsUiThread());
        Conclude(state, answer, headless ? PromptOutcome::Headless : PromptOutcome::Suppressed);
        return true;
    }
    if (!Presenter() || !UiThread::IsInitialized()) {
        Conclude(state, answer, PromptOutcome::NoPresenter);
        return true;
    }
    return false;
}

int32_t PromptService::PresentHere(const std::shared_ptr<PromptState>& state)
{
    if (!state->BeginPresenting()) {
        // Closed by its opener before it could be shown.
        Conclude(state, state->RequestedCloseAnswer().value_or(state->UnattendedAnswer()),
                 PromptOutcome::ClosedByOpener);
        return state->Answer();
    }
    const std::shared_ptr<PromptPresenter> presenter = Presenter();
    if (!presenter) {
        Conclude(state, state->UnattendedAnswer(), PromptOutcome::NoPresenter);
        return state->Answer();
    }
    int32_t answer = state->UnattendedAnswer();
    ++g_promptsOnScreen;
    try {
        answer = presenter->Present(state->Snapshot());
    } catch (const std::exception& error) {
        Log(15, std::string("PromptPresenter::Present caught exception: ") + error.what());
    } catch (...) {
        Log(15, "PromptPresenter::Present caught exception");
    }
    --g_promptsOnScreen;
    if (const std::optional<int32_t> closeAnswer = state->RequestedCloseAnswer()) {
        Conclude(state, *closeAnswer, PromptOutcome::ClosedByOpener);
    } else {
        if (answer & kPromptCheckBoxTicked) {
            answer &= ~kPromptCheckBoxTicked;
            state->SetCheckBoxTicked();
        }
        // A box closed by its window frame answers like its cancelling key.
        if (!IsAnswerOf(state->Buttons(), answer))
            answer = CancellingAnswer(state->Buttons());
        Conclude(state, answer, PromptOutcome::Shown);
    }
    return state->Answer();
}

bool PromptService::PostToUi(uint32_t msg, const std::shared_ptr<PromptState>& state)
{
    ReceiverRef receiver;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        if (!m_uiReceiver) {
            std::shared_ptr<MessageQueue> uiQueue = UiThread::Queue();
            if (!uiQueue)
                return false;
            std::weak_ptr<PromptService> weak = weak_from_this();
            auto handler = [weak](uint32_t message, uintptr_t, intptr_t,
                                  std::unique_ptr<MessagePayload> payload) -> intptr_t {
                if (auto self = weak.lock())
                    return self->OnUiMessage(message, std::move(payload));
                return 0;
            };
            m_uiReceiver = std::make_unique<MessageReceiver>(handler, uiQueue);
        }
        receiver = m_uiReceiver->Ref();
    }
    const bool answerIfDropped = msg == ShowPromptMessage();
    return PostMessage(receiver, msg, 0, 0, std::make_unique<PromptMessagePayload>(state, answerIfDropped));
}

intptr_t PromptService::OnUiMessage(uint32_t msg, std::unique_ptr<MessagePayload> payload)
{
    auto* carrier = dynamic_cast<PromptMessagePayload*>(payload.get());
    if (!carrier)
        return 0;
    const std::shared_ptr<PromptState> state = carrier->Take();
    if (!state)
        return 0;
    if (msg == ShowPromptMessage()) {
        PresentHere(state);
        return 0;
    }
    if (msg == DismissPromptMessage() && !state->IsAnswered()) {
        const std::optional<int32_t> answer = state->RequestedCloseAnswer();
        if (const auto presenter = Presenter(); presenter && answer)
            presenter->Dismiss(state->Id(), *answer);
    }
    return 0;
}

bool PromptService::Close(const std::shared_ptr<PromptState>& state, int32_t answer)
{
    switch (state->RequestClose(answer)) {
    case PromptState::CloseAction::AlreadyAnswered:
        return false;
    case PromptState::CloseAction::AnswerNow:
        Conclude(state, answer, PromptOutcome::ClosedByOpener);
        return true;
    case PromptState::CloseAction::DismissShown:
        // Answered when the presenter lets go; without a way to reach it the
        // opener gets its answer now and the box goes when the user answers.
        if (!PostToUi(DismissPromptMessage(), state))
            Conclude(state, answer, PromptOutcome::ClosedByOpener);
        return true;
    }
    return false;
}

void PromptService::Conclude(const std::shared_ptr<PromptState>& state, int32_t answer, PromptOutcome outcome)
{
    if (!state->Complete(answer, outcome))
        return;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), state), m_open.end());
    }
    const AnswerLogLine line = DescribeAnswer(answer);
    Log(line.level, line.text);
}

void PromptService::Log(int32_t level, const std::string& line)
{
    LogSink sink;
    {
        std::lock_guard<std::mutex> guard(m_serviceLock);
        sink = m_logSink;
    }
    if (sink)
        sink(level, line);
    else
        CLogger::Instance().Log(level, "MessageBox", "%s", line.c_str());
}

} // namespace orvia
