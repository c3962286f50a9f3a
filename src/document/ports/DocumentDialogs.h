#pragma once

// IDocumentDialogs: the canvas document's own dialogs (the undo and redo
// lists, the choice of the output to swap with). The user interface
// installs them as a service; without it every dialog is cancelled.

#include "platform/services/ServiceSlot.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvia {

class IDocumentDialogs
{
public:
    virtual ~IDocumentDialogs() = default;
    // The undo (or redo) list: the event names, nearest first; the number
    // of steps the operator chose (0: cancelled).
    virtual int32_t ChooseUndoSteps(const QStringList& events, bool redo) = 0;
    // One of the candidate channel numbers; -1 when cancelled.
    virtual int32_t ChooseSwapOutput(const std::vector<int32_t>& candidates) = 0;
};

} // namespace orvia
