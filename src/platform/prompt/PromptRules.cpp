#include "platform/prompt/PromptRules.h"

#include "platform/prompt/PromptRecord.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint32_t kIconBits = 0x30;

PromptButtons ButtonsFromType(uint32_t type)
{
    const uint32_t set = type & 0x0F;
    if (set <= MB_RETRYCANCEL)
        return static_cast<PromptButtons>(set);
    return PromptButtons::OK; // sets this system never uses
}

PromptIcon IconFromType(uint32_t type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND:
        return PromptIcon::Error;
    case MB_ICONQUESTION:
        return PromptIcon::Question;
    case MB_ICONEXCLAMATION:
        return PromptIcon::Warning;
    case MB_ICONASTERISK:
        return PromptIcon::Information;
    default:
        return PromptIcon::None;
    }
}

} // namespace

PromptRequest PromptRequest::FromType(const QString& text, uint32_t type, int32_t defaultAnswer)
{
    PromptRequest request;
    request.text = text;
    request.buttons = ButtonsFromType(type);
    request.icon = IconFromType(type);
    request.defaultButton = static_cast<int>((type & 0xF00) >> 8);
    request.defaultAnswer = defaultAnswer;
    return request;
}

const char* PromptOutcomeName(PromptOutcome outcome)
{
    switch (outcome) {
    case PromptOutcome::Open: return "open";
    case PromptOutcome::Shown: return "shown";
    case PromptOutcome::Suppressed: return "suppressed";
    case PromptOutcome::Headless: return "headless";
    case PromptOutcome::Collected: return "collected";
    case PromptOutcome::NoPresenter: return "no presenter";
    case PromptOutcome::ClosedByOpener: return "closed by opener";
    case PromptOutcome::Abandoned: return "abandoned";
    }
    return "?";
}

StatusClass ClassifyPrompt(PromptIcon requested)
{
    const uint32_t bits = static_cast<uint32_t>(requested) & kIconBits;
    if (bits == kIconBits)
        return {3, 7};
    if (bits == MB_ICONHAND)
        return {4, 15};
    if (bits == MB_ICONQUESTION)
        return {1, 1};
    return {2, 3};
}

PromptIcon ShownIcon(PromptButtons buttons, PromptIcon requested)
{
    if (requested != PromptIcon::None)
        return requested;
    switch (buttons) {
    case PromptButtons::OK:
    case PromptButtons::OKCancel:
        return PromptIcon::Warning;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptIcon::Question;
    default:
        return PromptIcon::None;
    }
}

std::vector<int32_t> AnswersOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::OK: return {IDOK};
    case PromptButtons::OKCancel: return {IDOK, IDCANCEL};
    case PromptButtons::AbortRetryIgnore: return {IDABORT, IDRETRY, IDIGNORE};
    case PromptButtons::YesNoCancel: return {IDYES, IDNO, IDCANCEL};
    case PromptButtons::YesNo: return {IDYES, IDNO};
    case PromptButtons::RetryCancel: return {IDRETRY, IDCANCEL};
    }
    return {IDOK};
}

bool IsAnswerOf(PromptButtons buttons, int32_t answer)
{
    const std::vector<int32_t> answers = AnswersOf(buttons);
    return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

int32_t CancellingAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::OK: return IDOK;
    case PromptButtons::YesNo: return IDNO;
    case PromptButtons::AbortRetryIgnore: return IDABORT;
    case PromptButtons::OKCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel: return IDCANCEL;
    }
    return IDCANCEL;
}

int32_t UnattendedAnswer(const PromptRequest& request)
{
    if (IsAnswerOf(request.buttons, request.defaultAnswer))
        return request.defaultAnswer;
    return CancellingAnswer(request.buttons);
}

AnswerLogLine DescribeAnswer(int32_t answer)
{
    if (answer == IDOK)
        return {"Prompt OK'd", 1};
    if (answer == IDCANCEL)
        return {"Prompt Canceled", 3};
    return {"Prompt result " + std::to_string(answer), 1};
}

} // namespace orvia
