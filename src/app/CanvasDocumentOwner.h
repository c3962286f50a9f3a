#pragma once

// CCanvasDocumentOwner: the application as the owner of its canvas document.
// The document's Close command, once its close prompt let it go, asks the
// owner to close it; the owner closes it after the command that asked has
// returned (the document must not go while one of its own handlers runs),
// on the user-interface thread's loop. While the program is exiting because
// its automation client went away, Close is ignored: the exit closes
// everything in its own order.
//
// Installed as the IDocumentOwner service while the canvas document exists.

#include "document/ports/DocumentOwner.h"

#include <QObject>

#include <functional>

namespace orvia {

class CCanvasDocumentOwner : public IDocumentOwner
{
public:
    struct Hooks
    {
        // The application's canvas document now (null once it is closed).
        std::function<CTimelineDoc*()> current;
        // True while the program exits because its automation client went away.
        std::function<bool()> exitingForClient;
        // Closes the canvas document with its windows.
        std::function<void()> close;
    };

    explicit CCanvasDocumentOwner(Hooks hooks);

    void CloseDocument(CTimelineDoc& document) override;
    // A close asked for and not run yet.
    bool IsClosePending() const { return m_pending; }

private:
    void RunPendingClose();

    Hooks m_hooks;
    bool m_pending = false;
    // The queued close belongs to this object: it is dropped when the owner goes first.
    QObject m_queue;
};

} // namespace orvia
