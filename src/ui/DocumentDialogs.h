#pragma once

// CDocumentDialogs: the canvas document's dialogs on the editor's windows
// (orvia::IDocumentDialogs). So far the undo and redo lists (CUndoDialog);
// the others answer as cancelled, as without the service. The application
// installs it while the main window lives. User-interface thread only.

#include "document/ports/DocumentDialogs.h"

#include <functional>

class CUndoDialog;
class QWidget;

namespace orvia {

class CDocumentDialogs : public IDocumentDialogs
{
public:
    explicit CDocumentDialogs(QWidget* parent) : m_parent(parent) {}

    // `events` nearest the position first, as the document lists them.
    int32_t ChooseUndoSteps(const QStringList& events, bool redo) override;

    // Answers in place of the operator (tests, automation): given the
    // dialog as it opens, true confirms it as it then stands.
    void SetAnswer(std::function<bool(CUndoDialog&)> answer) { m_answer = std::move(answer); }

private:
    QWidget* m_parent;
    std::function<bool(CUndoDialog&)> m_answer;
};

} // namespace orvia
