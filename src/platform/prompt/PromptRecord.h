#pragma once

// PromptRecord: one prompt as the log, the status hook, collectors and the
// presenter see it.

#include "platform/prompt/PromptRequest.h"

#include <QString>

#include <cstdint>

namespace orvia {

// How a prompt got its answer.
enum class PromptOutcome
{
    Open,           // not answered yet
    Shown,          // the presenter showed it and the user answered
    Suppressed,     // the modal-dialog suppressor was on: default answer
    Headless,       // no user interface (headless or automation): default answer
    Collected,      // a PromptCollector took it: default answer
    NoPresenter,    // no presenter or no user-interface thread: default answer
    ClosedByOpener, // its opener closed it with an answer of its own
    Abandoned,      // the user-interface thread went away first: default answer
};

const char* PromptOutcomeName(PromptOutcome outcome);

struct PromptRecord
{
    uint64_t id = 0;
    QString text;
    QString caption;
    PromptButtons buttons = PromptButtons::OK;
    PromptIcon icon = PromptIcon::None;      // as requested
    PromptIcon shownIcon = PromptIcon::None; // with the default icon of the button set
    int defaultButton = 0;
    int32_t defaultAnswer = IDOK; // resolved: always one of the set's answers
    int32_t statusKind = 2;       // status event kind: 1 question, 2 plain, 3 warning, 4 error
    int32_t logLevel = 3;
    int32_t openerThreadId = 0;   // kernel id of the thread that asked
    QString checkBoxText;         // empty: no check box
    bool checkBoxTicked = false;  // the user ticked the box (shown prompts only)
    int32_t answer = 0;           // 0 while open
    PromptOutcome outcome = PromptOutcome::Open;
};

} // namespace orvia
