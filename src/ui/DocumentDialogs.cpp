#include "ui/DocumentDialogs.h"

#include "platform/prompt/PromptService.h"
#include "ui/UndoDialog.h"

#include <algorithm>

namespace orvia {

int32_t CDocumentDialogs::ChooseUndoSteps(const QStringList& events, bool redo)
{
    // The dialog lists oldest first: the undoable events come nearest first.
    QStringList oldestFirst = events;
    if (!redo)
        std::reverse(oldestFirst.begin(), oldestFirst.end());
    CUndoDialog dialog(oldestFirst, !redo, m_parent);
    bool confirmed = false;
    if (m_answer)
        confirmed = m_answer(dialog);
    else if (!PromptService::Instance().IsSuppressed())
        confirmed = dialog.exec() == QDialog::Accepted;
    return confirmed ? dialog.GetCount() : 0;
}

} // namespace orvia
