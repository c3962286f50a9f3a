#pragma once

// The rules every prompt follows, whoever shows it.
//
// Status kind and log level follow the requested icon: warning (exclamation)
// kind 3, level 7; error (stop) kind 4, level 15; question kind 1, level 1;
// anything else, information included, kind 2, level 3.
//
// Shown icon: a prompt without an icon gets the warning icon when its buttons
// are OK or OK/Cancel and the question icon for Yes/No and Yes/No/Cancel (the
// status kind and level still follow the requested icon).
//
// Unattended answer: the request's default answer when it is one of the set's
// buttons; otherwise what the set's cancelling key gives - OK for OK, Cancel
// where there is a Cancel button, No for Yes/No, Abort for
// Abort/Retry/Ignore. An unattended run therefore never confirms, retries or
// ignores anything the caller did not choose for it. The same answer closes a
// prompt whose opener closes it without choosing one (CloseThreadPrompts).
//
// After the answer the log shows "Prompt OK'd" (level 1), "Prompt Canceled"
// (level 3) or "Prompt result %d" (level 1).

#include "platform/prompt/PromptRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

struct StatusClass
{
    int32_t kind = 2;
    int32_t level = 3;
    bool operator==(const StatusClass&) const = default;
};

StatusClass ClassifyPrompt(PromptIcon requested);
PromptIcon ShownIcon(PromptButtons buttons, PromptIcon requested);
// The answers a set can give, in button order.
std::vector<int32_t> AnswersOf(PromptButtons buttons);
bool IsAnswerOf(PromptButtons buttons, int32_t answer);
int32_t CancellingAnswer(PromptButtons buttons);
int32_t UnattendedAnswer(const PromptRequest& request);

struct AnswerLogLine
{
    std::string text;
    int32_t level = 1;
};
AnswerLogLine DescribeAnswer(int32_t answer);

} // namespace orvia
